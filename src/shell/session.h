#pragma once
// What the shell's callbacks share while it runs: the application context and the widgets of the
// one main window. Lives on the main thread for the whole run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "context/context.h"

namespace shell {

struct Session {
  tavoro::ApplicationContext context;
  const tavoro::WindowConfig* window_config = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  bool closing = false;  // a close request is being weighed: the page asked, or the user
};

}  // namespace shell
