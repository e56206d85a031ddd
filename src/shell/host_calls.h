#pragma once
// The page-to-host message channel. The page posts { operation, argument } on the channel named
// kHostChannel; every call is checked against the capability set before anything runs.
#include <webkit2/webkit2.h>

#include "shell/session.h"

namespace shell {

inline constexpr const char* kHostChannel = "pennaroHost";

void connect_host_calls(WebKitUserContentManager* content, Session& session);

}  // namespace shell
