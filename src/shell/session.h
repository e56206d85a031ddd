#pragma once
// What the shell's callbacks share while it runs: the application context and the widgets of the
// one main window. Lives on the main thread for the whole run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "context/context.h"

namespace shell {

// How far a close request of the main window has come; `leaving` once nothing can stop it.
enum class Closing { no, asking_page, asking_user, leaving };

struct Session {
  tavoro::ApplicationContext context;
  const tavoro::WindowConfig* window_config = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  Closing closing = Closing::no;
  GCancellable* page_answer = nullptr;  // cancels the page's answer to the close request asked of it
  guint page_answer_bound = 0;           // the timeout that ends the wait for that answer
  bool web_process_gone = false;         // the page's process crashed or was killed
};

}  // namespace shell
