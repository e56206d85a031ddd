/*
 * Picks the icon image to scale: a request for 40 pixels gets the 48-pixel image, one for 300 gets
 * the 256-pixel image.
 */
#include "window_icon.h"

namespace tavoro {

int window_icon_size(int reported_size) { return reported_size > 0 ? reported_size : 32; }

const IconImage& window_icon_for(int size) {
  const std::span<const IconImage> images = window_icon_images();
  for (const IconImage& image : images)
    if (image.size >= size) return image;
  return images.back();
}

}  // namespace tavoro
