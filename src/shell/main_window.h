#pragma once
// The one main window: title, size, minimum size and centring from the configuration, the window
// icon, and a close that asks the page first.
#include "shell/session.h"

namespace shell {

// Creates the window around the session's web view and shows it. Closing it ends the event loop.
void open_main_window(Session& session);

}  // namespace shell
