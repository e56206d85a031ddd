#pragma once
// The application shell: one GTK window holding one WebKitGTK web view that shows the page served
// from the documents compiled into the executable. `main` builds it, adds the URL opener and runs
// it with the application context.
#include <functional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "context/context.h"

namespace shell {

// The shell's own name, as failure messages give it.
inline constexpr const char* kName = "PennaroShell";

// Opens http and https addresses in the default browser for the page. With link-click handling on,
// links that ask for a new window open there too.
struct UrlOpener {
  bool handle_link_clicks = false;
};

// What a test host changes about the web view; the program itself runs with the defaults.
struct WebViewOptions {
  // Creates the web view controlled by automation, so that a WebDriver session may drive it.
  bool controlled_by_automation = false;
  // Runs once the web view and its context exist, before the start page loads.
  std::function<void(WebKitWebView*)> before_load;
  // Downloads open the save dialog; a test host that writes them into a folder of its own says no.
  bool ask_where_to_save_downloads = true;
  // The page's alert, confirm and prompt boxes and the leave-page question open the program's own
  // dialogs. WebDriver answers only the web view's own boxes: a test host that it drives says no.
  bool questions_in_program_dialogs = true;
};

// Collects what the shell runs with.
class Builder {
 public:
  Builder& add_plugin(UrlOpener opener);
  Builder& set_web_view_options(WebViewOptions options);

  // Opens the main window and runs the event loop until the window is closed; the process then
  // ends with status 0 from inside the loop. Returns only when the shell cannot be built or
  // started, with a description of why.
  [[nodiscard]] std::string run(tavoro::ApplicationContext context) &&;

 private:
  std::vector<UrlOpener> plugins_;
  WebViewOptions web_view_options_;
};

}  // namespace shell
