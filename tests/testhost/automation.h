#pragma once
// Lets WebKitWebDriver drive the web view: automation is allowed on its context, and every session
// WebDriver starts is handed the one main view, already showing the page.
#include <webkit2/webkit2.h>

namespace testhost {

// The name a WebDriver session's browserName must match, when it gives one.
inline constexpr const char* kAutomationName = "tavoro-pennaro-testhost";

void allow_automation(WebKitWebView* main_view);

}  // namespace testhost
