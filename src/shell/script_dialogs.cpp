#include "shell/script_dialogs.h"

#include <string>

namespace shell {
namespace {

constexpr int kMinimumWidth = 360;

// One box of the page, from the dialog's opening to its answer. The page waits meanwhile.
struct Question {
  WebKitScriptDialog* request;  // held until the answer
  GtkEntry* entry = nullptr;    // the prompt's text field
};

// GTK's own OK and Cancel, with its mnemonics and its translation of them.
GtkButtonsType buttons_for(WebKitScriptDialogType type) {
  return type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL;
}

GtkMessageType message_type_for(WebKitScriptDialogType type) {
  return type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION;
}

// The page cannot word the leave-page question: the web view hands over an empty message. The
// question is then the one the web view's own box asked, in the web view's translation.
const char* message_of(WebKitScriptDialog* request) {
  const char* message = webkit_script_dialog_get_message(request);
  if (webkit_script_dialog_get_dialog_type(request) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && !*message) {
    return leave_page_question();
  }
  return message;
}

GtkEntry* add_prompt_entry(GtkMessageDialog* dialog, WebKitScriptDialog* request) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(request));
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_container_add(GTK_CONTAINER(gtk_message_dialog_get_message_area(dialog)), entry);
  gtk_widget_show(entry);
  return GTK_ENTRY(entry);
}

void hand_over_answer(GtkDialog* dialog, int response, gpointer data) {
  auto* question = static_cast<Question*>(data);
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(question->request)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(question->request, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Left unset, the page's prompt() returns null: the answer of Cancel.
      if (accepted) webkit_script_dialog_prompt_set_text(question->request, gtk_entry_get_text(question->entry));
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  webkit_script_dialog_close(question->request);
  webkit_script_dialog_unref(question->request);
  delete question;
}

// Answered later, from the dialog's response: the web view keeps the page waiting until the
// request is closed, without a nested main loop here.
gboolean show_question(WebKitWebView*, WebKitScriptDialog* request, gpointer data) {
  const Session& session = *static_cast<Session*>(data);
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(request);
  GtkWidget* dialog = new_question_dialog(session, message_type_for(type), buttons_for(type), message_of(request));
  auto* question = new Question{webkit_script_dialog_ref(request)};
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) question->entry = add_prompt_entry(GTK_MESSAGE_DIALOG(dialog), request);
  g_signal_connect(dialog, "response", G_CALLBACK(hand_over_answer), question);
  gtk_widget_show(dialog);
  return TRUE;
}

}  // namespace

void connect_script_dialogs(Session& session) {
  g_signal_connect(session.web_view, "script-dialog", G_CALLBACK(show_question), &session);
}

GtkWidget* new_question_dialog(const Session& session, GtkMessageType type, GtkButtonsType buttons, const char* message) {
  // The web view is made before the main window: the window is looked up only now.
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* dialog = gtk_message_dialog_new(session.window, flags, type, buttons, "%s", message);
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(session.context.config.product_name).c_str());
  // Wide enough for the program's name in the title bar, however short the question.
  gtk_widget_set_size_request(dialog, kMinimumWidth, -1);
  // Return accepts; Escape answers GTK_RESPONSE_DELETE_EVENT, which cancels.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return dialog;
}

const char* leave_page_question() {
  return g_dgettext("WebKitGTK-4.1", "Are you sure you want to leave this page?");
}

}  // namespace shell
