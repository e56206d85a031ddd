// tavoro-pennaro-testhost: the program's own shell and embedded page documents, started for the
// page tests, never installed or shipped. It differs from the program only where tests need it:
// WebDriver may drive it (--automation; the page's questions are then the web view's own boxes,
// which WebDriver answers, not the program's dialogs), the test chooses the web view's languages,
// time zone, colour scheme, data and download folders and an init script, and a collector keeps
// the page's errors for the harness. The page sees no host object, as in the plain browser the
// page tests are written for, unless --host-object asks for the program's host object and URL
// opener (the desktop tests of the host's rules drive the shell through WebDriver that way).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "automation.h"
#include "context/context.h"
#include "downloads.h"
#include "options.h"
#include "shell/shell.h"
#include "test_scripts.h"

namespace {

constexpr int kFailureStatus = 101;
constexpr int kUsageStatus = 2;

[[noreturn]] void fail(int status, const std::string& message) {
  std::fprintf(stderr, "tavoro-pennaro-testhost: %s\n", message.c_str());
  std::exit(status);
}

// Set before GLib or WebKit read them; the web process inherits them. The data folder stands in
// for $XDG_DATA_HOME, so the program's own rule still names the folder below it.
void apply_environment(const testhost::Options& options) {
  if (!options.timezone.empty()) g_setenv("TZ", options.timezone.c_str(), TRUE);
  if (!options.data_folder.empty()) {
    const std::string cache = options.data_folder + "/cache";
    g_mkdir_with_parents(cache.c_str(), 0700);
    g_setenv("XDG_DATA_HOME", options.data_folder.c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", cache.c_str(), TRUE);
  }
}

void apply_color_scheme(const std::string& scheme) {
  if (scheme.empty()) return;
  // WebKitGTK answers "prefers-color-scheme" from the GTK settings.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", scheme == "dark", nullptr);
}

void prepare_web_view(WebKitWebView* view, const testhost::Options& options) {
  WebKitWebContext* context = webkit_web_view_get_context(view);
  if (!options.languages.empty()) {
    std::vector<const char*> languages;
    for (const std::string& language : options.languages) languages.push_back(language.c_str());
    languages.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context, languages.data());
  }
  apply_color_scheme(options.color_scheme);
  if (!options.download_folder.empty()) testhost::write_downloads_to(context, options.download_folder);
  const std::string error =
      testhost::add_test_scripts(webkit_web_view_get_user_content_manager(view), options.init_script);
  if (!error.empty()) fail(kUsageStatus, error);
  if (options.automation) testhost::allow_automation(view);
}

}  // namespace

int main(int argc, char** argv) {
  testhost::ParsedOptions parsed = testhost::parse_options({argv + 1, argv + argc});
  if (!parsed.error.empty()) fail(kUsageStatus, parsed.error);
  const testhost::Options options = std::move(parsed.options);
  apply_environment(options);
  if (options.serve_automation) {
    if (const std::string error = testhost::serve_automation_on_free_port(); !error.empty()) fail(kFailureStatus, error);
  }

  tavoro::ApplicationContext context = tavoro::build_context(tavoro::embedded_asset_record());
  // As in the plain browser the page tests are written for: no host object, and no URL opener
  // plug-in with its link-click script. The bridge tests put in stand-ins of their own.
  context.config.app.global_script_object = options.host_object;

  shell::Builder builder;
  if (options.host_object) builder.add_plugin(shell::UrlOpener{.handle_link_clicks = true});
  builder.set_web_view_options({
      .controlled_by_automation = options.automation,
      .before_load = [options](WebKitWebView* view) { prepare_web_view(view, options); },
      .ask_where_to_save_downloads = options.download_folder.empty(),
      // WebDriver's user prompt commands reach only the web view's own boxes.
      .questions_in_program_dialogs = !options.automation,
  });
  fail(kFailureStatus, "error running application: " + std::move(builder).run(std::move(context)));
}
