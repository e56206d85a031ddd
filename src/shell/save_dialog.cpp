#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/file_dialogs.h"
#include "shell/page_query.h"

namespace shell {
namespace {

// One download, from the question where to save it to the file in place.
struct Save {
  Session* session = nullptr;
  Language language = Language::english;
  std::string suggested;  // the file name the page gave
  std::string target;     // the path the user chose
  std::string temporary;  // the file beside it that the web view writes
  bool failed = false;
};

void close_dialog(GtkDialog* dialog, int, gpointer) { gtk_widget_destroy(GTK_WIDGET(dialog)); }

// Shown beside the program, never in its way: the user closes it when read.
void report_failure(const Save& save, const std::string& reason) {
  const DialogWords& words = dialog_words(save.language);
  char* name = g_filename_display_basename(save.target.empty() ? save.suggested.c_str() : save.target.c_str());
  GtkWidget* dialog =
      gtk_message_dialog_new(save.session->window, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE,
                             "%s", save_failed_message(save.language, name).c_str());
  g_free(name);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), words.save_failed_title);
  gtk_dialog_add_button(GTK_DIALOG(dialog), words.close_button, GTK_RESPONSE_CLOSE);
  g_signal_connect(dialog, "response", G_CALLBACK(close_dialog), nullptr);
  gtk_widget_show(dialog);
}

std::string system_error(int error) { return g_strerror(error); }

// The web view writes straight into the path it is given, and removes a file already there before
// it starts: given the chosen path, a failure would leave a piece of a file, or nothing where a
// file was. It is given a fresh temporary file beside the target instead.
bool create_temporary(Save& save) {
  char* folder = g_path_get_dirname(save.target.c_str());
  char* name = g_path_get_basename(save.target.c_str());
  char* path = g_build_filename(folder, temporary_name_template(name).c_str(), nullptr);
  g_free(name);
  const int descriptor = g_mkstemp_full(path, O_RDWR | O_CLOEXEC, 0600);
  const int error = errno;
  if (descriptor >= 0) {
    close(descriptor);
    save.temporary = path;
  }
  g_free(path);
  if (descriptor < 0) report_failure(save, std::string(folder) + ": " + system_error(error));
  g_free(folder);
  return descriptor >= 0;
}

// The file's bytes reach the disk before its name does, so that a crash cannot leave the target
// naming an empty or partial file.
bool put_in_place(const Save& save, std::string& reason) {
  const int descriptor = g_open(save.temporary.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (descriptor < 0 || fsync(descriptor) != 0) {
    reason = system_error(errno);
    if (descriptor >= 0) close(descriptor);
    return false;
  }
  close(descriptor);
  if (g_rename(save.temporary.c_str(), save.target.c_str()) != 0) {
    reason = system_error(errno);
    return false;
  }
  return true;
}

void answer_save_dialog(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* download = static_cast<WebKitDownload*>(data);
  auto* save = static_cast<Save*>(g_object_get_data(G_OBJECT(download), "pennaro-save"));
  char* target = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)) : nullptr;
  g_object_unref(dialog);
  if (save->failed) {
    // The web view gave up on the download while the dialog was open.
  } else if (target) {
    save->target = target;
    if (create_temporary(*save)) {
      // The temporary file is ours and empty; the web view may replace it.
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, save->temporary.c_str());
    } else {
      webkit_download_cancel(download);
    }
  } else {
    webkit_download_cancel(download);
  }
  g_free(target);
  g_object_unref(download);
}

void show_save_dialog(WebKitDownload* download, const Save& save) {
  const DialogWords& words = dialog_words(save.language);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      words.save_title, save.session->window, GTK_FILE_CHOOSER_ACTION_SAVE, words.save_button, words.cancel_button);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, downloads_folder());
  gtk_file_chooser_set_current_name(chooser, save.suggested.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(answer_save_dialog), download);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The download waits, for as long as the dialog stays open, until it is given a destination or
// cancelled. Its data is held by the download itself: the page may let go of it meanwhile.
gboolean ask_where_to_save(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  auto* save = static_cast<Save*>(data);
  // Only a name is taken from the page, never a folder.
  char* name = g_path_get_basename(suggested_name && *suggested_name ? suggested_name : "download");
  save->suggested = name;
  g_free(name);
  g_object_ref(download);
  ask_page(save->session->web_view, [download, save](const PageFacts& facts) {
    save->language = facts.language;
    show_save_dialog(download, *save);
  });
  return TRUE;
}

void download_failed(WebKitDownload*, GError* error, gpointer data) {
  auto* save = static_cast<Save*>(data);
  save->failed = true;
  if (!save->temporary.empty()) g_unlink(save->temporary.c_str());
  // Cancelling is the user's choice, or follows a failure already shown.
  if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    report_failure(*save, error->message);
  }
}

// Emitted after "failed" too.
void download_finished(WebKitDownload*, gpointer data) {
  auto* save = static_cast<Save*>(data);
  if (save->failed || save->temporary.empty()) return;
  std::string reason;
  if (!put_in_place(*save, reason)) {
    g_unlink(save->temporary.c_str());
    report_failure(*save, reason);
  }
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* save = new Save;
  save->session = static_cast<Session*>(data);
  g_object_set_data_full(G_OBJECT(download), "pennaro-save", save, [](gpointer save) { delete static_cast<Save*>(save); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(ask_where_to_save), save);
  g_signal_connect(download, "failed", G_CALLBACK(download_failed), save);
  g_signal_connect(download, "finished", G_CALLBACK(download_finished), save);
}

}  // namespace

const char* downloads_folder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder && g_file_test(folder, G_FILE_TEST_IS_DIR) ? folder : g_get_home_dir();
}

void connect_save_dialog(Session& session) {
  g_signal_connect(webkit_web_view_get_context(session.web_view), "download-started", G_CALLBACK(download_started),
                   &session);
}

}  // namespace shell
