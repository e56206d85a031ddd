#include "shell/window_icon.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <array>

#include "context/window_icon.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The PNG loader draws a cut-off image without complaint; a complete PNG ends with its IEND chunk.
bool ends_complete(std::span<const std::uint8_t> png) {
  constexpr std::array<std::uint8_t, 12> end_chunk{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  return png.size() >= end_chunk.size() && std::equal(end_chunk.begin(), end_chunk.end(), png.end() - end_chunk.size());
}

}  // namespace

GdkPixbuf* decode_window_icon(std::span<const std::uint8_t> png, int size, std::string& error) {
  if (!ends_complete(png)) {
    error = "the image is incomplete";
    return nullptr;
  }
  GError* failure = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", &failure);
  GdkPixbuf* icon = nullptr;
  if (loader) {
    gdk_pixbuf_loader_set_size(loader, size, size);
    bool decoded = gdk_pixbuf_loader_write(loader, png.data(), png.size(), &failure);
    // The loader is always closed; closing is also what notices a truncated image.
    decoded = gdk_pixbuf_loader_close(loader, decoded ? &failure : nullptr) && decoded;
    icon = decoded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (icon) g_object_ref(icon);
    g_object_unref(loader);
  }
  if (!icon) error = failure ? failure->message : "the image holds no picture";
  g_clear_error(&failure);
  return icon;
}

GdkPixbuf* load_window_icon() {
  int width = 0;
  int height = 0;
  // GTK's drag-and-drop icon size is the desktop's standard size for an application icon.
  if (!gtk_icon_size_lookup(GTK_ICON_SIZE_DND, &width, &height)) width = 0;
  const int size = tavoro::window_icon_size(width);
  std::string error;
  GdkPixbuf* icon = decode_window_icon(tavoro::window_icon_for(size).png, size, error);
  if (!icon) {
    // Logged at a level that GLib's default handler does not print: the program installs no
    // receiver for it, so a missing icon starts quietly.
    g_log(kName, G_LOG_LEVEL_INFO,
          "failed to load the default window icon from the application icon resource: %s", error.c_str());
  }
  return icon;
}

}  // namespace shell
