// The main window's icon, decoded from the compiled PNG images at the size asked for; an image
// that cannot be decoded gives no icon and a reason, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "context/window_icon.h"
#include "shell/window_icon.h"

namespace {

TEST(WindowIcon, DecodesTheCompiledImageAtTheSizeAskedFor) {
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    std::string error;
    GdkPixbuf* icon = shell::decode_window_icon(tavoro::window_icon_for(size).png, size, error);
    ASSERT_NE(icon, nullptr) << error;
    EXPECT_EQ(gdk_pixbuf_get_width(icon), size);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), size);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
    g_object_unref(icon);
  }
}

TEST(WindowIcon, DamagedImagesGiveNoIconAndAReason) {
  const auto png = tavoro::window_icon_for(32).png;
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> garbled(png.begin(), png.end());
  for (std::size_t i = 16; i < garbled.size(); i += 7) garbled[i] ^= 0x5a;
  std::vector<std::uint8_t> empty;
  for (const auto* image : {&truncated, &garbled, &empty}) {
    SCOPED_TRACE(image->size());
    std::string error;
    GdkPixbuf* icon = shell::decode_window_icon(*image, 32, error);
    EXPECT_EQ(icon, nullptr);
    EXPECT_FALSE(error.empty());
    if (icon) g_object_unref(icon);
  }
}

}  // namespace
