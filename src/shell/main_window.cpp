#include "shell/main_window.h"

#include <string>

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

// A close request from the window manager goes to the page first: the web view runs the page's
// before-unload handler, asks the user when the page has unsaved changes, and emits "close" only
// when the page may go.
gboolean ask_page_before_closing(GtkWidget*, GdkEvent*, gpointer data) {
  webkit_web_view_try_close(static_cast<Session*>(data)->web_view);
  return TRUE;
}

void close_when_page_agrees(WebKitWebView*, gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(static_cast<Session*>(data)->window));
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
  g_signal_connect(session.window, "delete-event", G_CALLBACK(ask_page_before_closing), &session);
  g_signal_connect(session.web_view, "close", G_CALLBACK(close_when_page_agrees), &session);
  g_signal_connect(session.window, "destroy", G_CALLBACK(end_event_loop), nullptr);
  gtk_widget_show_all(GTK_WIDGET(session.window));
}

}  // namespace shell
