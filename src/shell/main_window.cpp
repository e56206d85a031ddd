#include "shell/main_window.h"

#include <string>

#include "shell/close_request.h"
#include "shell/window_icon.h"

namespace shell {
namespace {

void apply_sizes(GtkWindow* window, const tavoro::WindowConfig& config) {
  gtk_window_set_default_size(window, config.size.width, config.size.height);
  GdkGeometry limits{};
  int hints = 0;
  if (config.min_size) {
    limits.min_width = config.min_size->width;
    limits.min_height = config.min_size->height;
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_size) {
    limits.max_width = config.max_size->width;
    limits.max_height = config.max_size->height;
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &limits, static_cast<GdkWindowHints>(hints));
  gtk_window_set_resizable(window, config.resizable);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
}

void apply_icon(GtkWindow* window) {
  if (GdkPixbuf* icon = load_window_icon()) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
}

void end_event_loop(GtkWidget*, gpointer) { gtk_main_quit(); }

}  // namespace

void open_main_window(Session& session) {
  const tavoro::WindowConfig& config = *session.window_config;
  session.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(session.window, std::string(config.title).c_str());
  apply_sizes(session.window, config);
  apply_icon(session.window);

  gtk_container_add(GTK_CONTAINER(session.window), GTK_WIDGET(session.web_view));
  // Files dragged onto the window are not the page's to take: left to the web view, a dropped file
  // would replace the ledger page with the file itself. The window takes no drops at all.
  gtk_drag_dest_unset(GTK_WIDGET(session.web_view));
  connect_close_requests(session);
  g_signal_connect(session.window, "destroy", G_CALLBACK(end_event_loop), nullptr);
  gtk_widget_show_all(GTK_WIDGET(session.window));
}

}  // namespace shell
