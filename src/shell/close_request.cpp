#include "shell/close_request.h"

#include "shell/script_dialogs.h"

namespace shell {
namespace {

// How long a close request waits for the page's answer before the user is asked instead. On two
// busy cores a page with nothing to lose has taken four seconds to answer, while this program's
// own timers ran a second late: a shorter wait takes a slow page for a stuck one and asks to leave
// a page that holds nothing unwritten. A page silent for ten seconds is taken for stuck; a second
// close request brings the question at once.
constexpr guint kPageAnswerBoundMs = 10000;

// Whether the page objects to being left: its before-unload handler cancels the event while
// closing would lose something.
constexpr char kPageObjectsToLeaving[] = "!window.dispatchEvent(new Event('beforeunload', { cancelable: true }))";

void close_window(Session& session) { gtk_widget_destroy(GTK_WIDGET(session.window)); }

// Ends the wait for the page: an answer that comes later is dropped.
void stop_waiting_for_page(Session& session) {
  g_cancellable_cancel(session.page_answer);
  g_clear_object(&session.page_answer);
  g_clear_handle_id(&session.page_answer_bound, g_source_remove);
  session.closing = Closing::no;
}

void leave_if_user_agrees(GtkDialog* question, int response, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  gtk_widget_destroy(GTK_WIDGET(question));
  session.closing = Closing::no;
  if (response == GTK_RESPONSE_OK) close_window(session);
}

void ask_user(Session& session) {
  stop_waiting_for_page(session);
  session.closing = Closing::asking_user;
  GtkWidget* question = new_question_dialog(session, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, leave_page_question());
  g_signal_connect(question, "response", G_CALLBACK(leave_if_user_agrees), &session);
  gtk_widget_show(question);
}

// The page has been silent for the whole bound: it may hold a change that it cannot report.
gboolean ask_user_for_silent_page(gpointer data) {
  auto& session = *static_cast<Session*>(data);
  session.page_answer_bound = 0;  // this source ends as it returns
  ask_user(session);
  return G_SOURCE_REMOVE;
}

// A page that could not answer (its script failed, or its process ended and the web view says so
// next) is taken for a silent one: the bound or the end of its process decides.
void close_unless_page_objects(GObject* web_view, GAsyncResult* result, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  JSCValue* objects = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web_view), result, nullptr);
  // An answer to a close request that went on without it (then cancelled) changes nothing.
  if (!objects) return;
  const bool objects_to_leaving = jsc_value_to_boolean(objects);
  g_object_unref(objects);
  if (objects_to_leaving) {
    ask_user(session);
  } else {
    close_window(session);
  }
}

// The page is asked by a script, which waits as long as the page takes to answer, so the wait has
// a bound of its own. The web view's own close is no help here: it gives up on a page that does
// not answer within a moment, as on a busy machine, and then closes without asking.
gboolean ask_page_before_closing(GtkWidget*, GdkEvent*, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  switch (session.closing) {
    case Closing::asking_user:
    case Closing::leaving:
      return TRUE;
    case Closing::asking_page:
      // Asked again while the page is silent: the user wants an answer now.
      ask_user(session);
      return TRUE;
    case Closing::no:
      break;
  }
  if (session.web_process_gone) return FALSE;
  session.closing = Closing::asking_page;
  session.page_answer = g_cancellable_new();
  session.page_answer_bound = g_timeout_add(kPageAnswerBoundMs, ask_user_for_silent_page, &session);
  webkit_web_view_evaluate_javascript(session.web_view, kPageObjectsToLeaving, -1, nullptr, nullptr,
                                      session.page_answer, close_unless_page_objects, &session);
  return TRUE;
}

gboolean close_window_later(gpointer data) {
  close_window(*static_cast<Session*>(data));
  return G_SOURCE_REMOVE;
}

// A crashed or killed web process takes the page and all it held: a close request waiting for its
// answer goes through at once. The window, and the web view with it, goes once the web view has
// dealt with the loss of its process: destroyed while it does, the web view crashes the program.
void note_web_process_gone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  auto& session = *static_cast<Session*>(data);
  session.web_process_gone = true;
  if (session.closing == Closing::asking_page) {
    stop_waiting_for_page(session);
    session.closing = Closing::leaving;
    g_idle_add(close_window_later, &session);
  }
}

// The page closes itself (window.close).
void close_when_page_agrees(WebKitWebView*, gpointer data) { close_window(*static_cast<Session*>(data)); }

}  // namespace

void connect_close_requests(Session& session) {
  g_signal_connect(session.window, "delete-event", G_CALLBACK(ask_page_before_closing), &session);
  g_signal_connect(session.web_view, "web-process-terminated", G_CALLBACK(note_web_process_gone), &session);
  g_signal_connect(session.web_view, "close", G_CALLBACK(close_when_page_agrees), &session);
}

}  // namespace shell
