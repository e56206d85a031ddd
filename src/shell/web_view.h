#pragma once
// The one web view: its own data folders, the page scheme, the host's global object and the
// message channel, and the URL opener's scripts.
#include <span>

#include "shell/session.h"
#include "shell/shell.h"

namespace shell {

// Creates the session's web view and starts loading the window's start page.
void create_web_view(Session& session, std::span<const UrlOpener> url_openers, const WebViewOptions& options);

}  // namespace shell
