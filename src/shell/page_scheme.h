#pragma once
// The page's own scheme: every request of the web view for tavoro://localhost/... is answered
// from the documents compiled into the executable.
#include <webkit2/webkit2.h>

#include "shell/session.h"

namespace shell {

void register_page_scheme(WebKitWebContext* web_context, Session& session);

}  // namespace shell
