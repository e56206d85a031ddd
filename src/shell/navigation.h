#pragma once
// The main window shows the page and nothing else.
#include <webkit2/webkit2.h>

namespace shell {

// Refuses every top-level navigation away from the page origin: the page stays in place, and no
// error page of the web view replaces it. Frames inside the page are left to the page's own
// security policy, and links that ask for a new window to the URL opener's link-click handling.
void keep_page_in_main_window(WebKitWebView* web_view);

}  // namespace shell
