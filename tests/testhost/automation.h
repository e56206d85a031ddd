#pragma once
// Lets WebKitWebDriver drive the web view: automation is allowed on its context, and every session
// WebDriver starts is handed the one main view, already showing the page.
#include <string>

#include <webkit2/webkit2.h>

namespace testhost {

// The name a WebDriver session's browserName must match, when it gives one.
inline constexpr const char* kAutomationName = "tavoro-pennaro-testhost";

void allow_automation(WebKitWebView* main_view);

// For a driver that connects to this host instead of starting it (WebKitWebDriver --target): takes
// a free loopback port for WebKit's remote inspector server, which WebDriver talks to, and writes
// its address "127.0.0.1:<port>" as the first line of standard output. Call it before the web
// context is made. Returns an error message, empty on success.
std::string serve_automation_on_free_port();

}  // namespace testhost
