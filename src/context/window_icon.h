#pragma once
// The window icon images: the same six square PNG images as the executable's icon group.
#include <cstdint>
#include <span>

namespace tavoro {

struct IconImage {
  int size;  // width and height in pixels
  std::span<const std::uint8_t> png;
};

// 16, 24, 32, 48, 64 and 256 pixels, in that order.
std::span<const IconImage> window_icon_images();

// The size to load the icon at: the system's standard icon size, or 32 when it reports none (0 or less).
int window_icon_size(int reported_size);

// The image to scale to `size`: the smallest one at least that large, else the largest.
const IconImage& window_icon_for(int size);

}  // namespace tavoro
