#pragma once
// The page-to-host message channel. The host's global object hands { operation, argument } to the
// relay, a script of the shell's own script world in the top frame, which posts it on the channel
// named kHostChannel together with what it sees of its frame; every call is checked against the
// capability set before anything runs.
#include <webkit2/webkit2.h>

#include "shell/session.h"

namespace shell {

inline constexpr const char* kHostChannel = "pennaroHost";
// The script world of the relay: page scripts share the document with it, never its objects.
inline constexpr const char* kShellWorld = "pennaro-shell";

void connect_host_calls(WebKitUserContentManager* content, Session& session);

}  // namespace shell
