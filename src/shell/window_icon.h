#pragma once
// The main window's icon, decoded from the PNG images compiled into the executable.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <span>
#include <string>

namespace shell {

// The image scaled to size × size, or null with `error` set when it cannot be decoded.
GdkPixbuf* decode_window_icon(std::span<const std::uint8_t> png, int size, std::string& error);

// The icon for the main window at the desktop's standard icon size (32 when it reports none), or
// null when it cannot be had; a missing icon is no failure, the window opens without one.
GdkPixbuf* load_window_icon();

}  // namespace shell
