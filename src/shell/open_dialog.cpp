/*
 * Answers the web view's file-chooser requests with a native open dialog. choose_files takes a
 * reference on the request and keeps it in a heap OpenRequest, then asks the page for its language
 * and accept list before anything is shown. show_open_dialog builds the dialog with filters from
 * that accept list. hand_over_choice passes the chosen files or a cancel back to WebKit, then
 * frees the request, the dialog and the OpenRequest.
 */
#include <string>
#include <vector>

#include "shell/file_dialogs.h"
#include "shell/page_query.h"

namespace shell {
namespace {

// Lives from choose_files until hand_over_choice deletes it, across the asynchronous page question
// and the dialog.
struct OpenRequest {
  Session* session;
  WebKitFileChooserRequest* request;  // held until the dialog answers
};

// The accept list the page gave its input; WebKit itself keeps only its media types.
std::string accept_of(const PageFacts& facts, WebKitFileChooserRequest* request) {
  // The page's own accept attribute is preferred; otherwise WebKit's media types are joined, so
  // {"image/png", "text/plain"} gives "image/png,text/plain," with a trailing comma.
  if (!facts.file_accept.empty()) return facts.file_accept;
  std::string accept;
  const char* const* types = webkit_file_chooser_request_get_mime_types(request);
  for (; types && *types; ++types) accept += std::string(*types) + ",";
  return accept;
}

void add_filters(GtkFileChooser* chooser, const PageFacts& facts, const AcceptFilter& accepted) {
  // With nothing accepted no filter is added, and the dialog lists every file.
  if (accepted.empty()) return;
  GtkFileFilter* kinds = gtk_file_filter_new();
  gtk_file_filter_set_name(kinds, filter_name(facts.language, accepted).c_str());
  for (const std::string& pattern : accepted.patterns) gtk_file_filter_add_pattern(kinds, pattern.c_str());
  for (const std::string& type : accepted.media_types) gtk_file_filter_add_mime_type(kinds, type.c_str());
  GtkFileFilter* everything = gtk_file_filter_new();
  gtk_file_filter_set_name(everything, dialog_words(facts.language).all_files);
  gtk_file_filter_add_pattern(everything, "*");
  gtk_file_chooser_add_filter(chooser, kinds);
  gtk_file_chooser_add_filter(chooser, everything);
  // The page's kinds are selected, and the all-files filter stays as the user's way out.
  gtk_file_chooser_set_filter(chooser, kinds);
}

void hand_over_choice(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* open = static_cast<OpenRequest*>(data);
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    std::vector<const char*> paths;
    for (GSList* file = files; file; file = file->next) paths.push_back(static_cast<const char*>(file->data));
    // select_files takes a null-terminated array, so the list needs this terminator.
    paths.push_back(nullptr);
    webkit_file_chooser_request_select_files(open->request, paths.data());
    g_slist_free_full(files, g_free);
  } else {
    webkit_file_chooser_request_cancel(open->request);
  }
  // Drops the reference taken in choose_files and the dialog made by gtk_file_chooser_native_new.
  g_object_unref(open->request);
  g_object_unref(dialog);
  delete open;
}

void show_open_dialog(OpenRequest* open, const PageFacts& facts) {
  const DialogWords& words = dialog_words(facts.language);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      words.open_title, open->session->window, GTK_FILE_CHOOSER_ACTION_OPEN, words.open_button, words.cancel_button);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(open->request));
  gtk_file_chooser_set_current_folder(chooser, downloads_folder());
  add_filters(chooser, facts, accept_filter(accept_of(facts, open->request)));
  g_signal_connect(dialog, "response", G_CALLBACK(hand_over_choice), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

gboolean choose_files(WebKitWebView* web_view, WebKitFileChooserRequest* request, gpointer data) {
  auto* open = new OpenRequest{static_cast<Session*>(data), WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request))};
  ask_page(web_view, [open](const PageFacts& facts) { show_open_dialog(open, facts); });
  // TRUE claims the request, so WebKit opens no chooser of its own.
  return TRUE;
}

}  // namespace

void connect_open_dialog(Session& session) {
  watch_file_inputs(session.web_view);
  g_signal_connect(session.web_view, "run-file-chooser", G_CALLBACK(choose_files), &session);
}

}  // namespace shell
