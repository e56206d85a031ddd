#include "shell/main_window.h"

#include <string>

#include "shell/script_dialogs.h"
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

// Whether the page objects to being left: its before-unload handler cancels the event while a
// change is not yet written.
constexpr char kPageObjectsToLeaving[] = "!window.dispatchEvent(new Event('beforeunload', { cancelable: true }))";

void leave_if_user_agrees(GtkDialog* question, int response, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  gtk_widget_destroy(GTK_WIDGET(question));
  session.closing = false;
  if (response == GTK_RESPONSE_OK) gtk_widget_destroy(GTK_WIDGET(session.window));
}

void close_unless_page_objects(GObject* web_view, GAsyncResult* result, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  JSCValue* objects = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web_view), result, nullptr);
  if (!objects) {
    // No page could answer (none loaded, or its script failed): the web view asks it on closing.
    session.closing = false;
    webkit_web_view_try_close(session.web_view);
    return;
  }
  const bool objects_to_leaving = jsc_value_to_boolean(objects);
  g_object_unref(objects);
  if (!objects_to_leaving) {
    gtk_widget_destroy(GTK_WIDGET(session.window));
    return;
  }
  GtkWidget* question = new_question_dialog(session, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, leave_page_question());
  g_signal_connect(question, "response", G_CALLBACK(leave_if_user_agrees), &session);
  gtk_widget_show(question);
}

// A close request from the window manager goes to the page first, and the user is asked when the
// page has a change not yet written. The page is asked by a script, which waits as long as the
// page takes to answer: the web view's own close gives up on a page that does not answer within
// a moment, as on a busy machine, and then closes without asking.
gboolean ask_page_before_closing(GtkWidget*, GdkEvent*, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  if (session.closing) return TRUE;
  session.closing = true;
  webkit_web_view_evaluate_javascript(session.web_view, kPageObjectsToLeaving, -1, nullptr, nullptr, nullptr,
                                      close_unless_page_objects, &session);
  return TRUE;
}

// The page closes itself (window.close), or agreed to a close that the web view asked it about.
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
