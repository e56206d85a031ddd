#include "downloads.h"

#include <glib/gstdio.h>

#include <cstdio>

namespace testhost {
namespace {

struct DownloadFolder {
  std::string path;
  int started = 0;
};

// What one download knows about where it goes.
struct DownloadPlace {
  std::string running;   // <folder>/<n>.part
  std::string finished;  // <folder>/<n>
  bool failed = false;
};

void rename_to(const std::string& from, const std::string& to) {
  if (g_rename(from.c_str(), to.c_str()) != 0) std::perror(("cannot rename " + from).c_str());
}

// Emitted last, after "failed" when the download failed.
void download_finished(WebKitDownload*, gpointer data) {
  auto* place = static_cast<DownloadPlace*>(data);
  g_mkdir_with_parents(place->running.c_str(), 0700);
  rename_to(place->running, place->failed ? place->finished + ".failed" : place->finished);
}

void download_failed(WebKitDownload*, GError* error, gpointer data) {
  std::fprintf(stderr, "download failed: %s\n", error->message);
  static_cast<DownloadPlace*>(data)->failed = true;
}

// The suggested name is the page's: only its last component is used, inside the numbered folder.
gboolean choose_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  auto* place = static_cast<DownloadPlace*>(data);
  g_mkdir_with_parents(place->running.c_str(), 0700);
  char* name = g_path_get_basename(suggested_name);
  char* file = g_build_filename(place->running.c_str(), name, nullptr);
  char* uri = g_filename_to_uri(file, nullptr, nullptr);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  g_free(file);
  g_free(name);
  return TRUE;
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* folder = static_cast<DownloadFolder*>(data);
  const std::string number = std::to_string(++folder->started);
  auto* place = new DownloadPlace{folder->path + "/" + number + ".part", folder->path + "/" + number};
  g_object_set_data_full(G_OBJECT(download), "testhost-place", place,
                         [](gpointer place) { delete static_cast<DownloadPlace*>(place); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(choose_destination), place);
  g_signal_connect(download, "finished", G_CALLBACK(download_finished), place);
  g_signal_connect(download, "failed", G_CALLBACK(download_failed), place);
}

}  // namespace

void write_downloads_to(WebKitWebContext* context, std::string folder) {
  // Lives as long as the context, which lives until the process ends.
  auto* downloads = new DownloadFolder{std::move(folder)};
  g_signal_connect(context, "download-started", G_CALLBACK(download_started), downloads);
}

}  // namespace testhost
