#include "shell/shell.h"

#include <cstdlib>

#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/web_view.h"

namespace shell {

Builder& Builder::add_plugin(UrlOpener opener) {
  plugins_.push_back(opener);
  return *this;
}

Builder& Builder::set_web_view_options(WebViewOptions options) {
  web_view_options_ = std::move(options);
  return *this;
}

std::string Builder::run(tavoro::ApplicationContext context) && {
  if (!gtk_init_check(nullptr, nullptr)) return "cannot open the display";
  if (context.config.windows.empty()) return "the configuration names no window";

  // Lives until the process ends: every callback of the run points into it.
  auto* session = new Session{std::move(context)};
  session->window_config = &session->context.config.windows.front();
  create_web_view(*session, plugins_, web_view_options_);
  open_main_window(*session);
  gtk_main();
  // The main window, the only one, has been closed.
  std::exit(EXIT_SUCCESS);
}

}  // namespace shell
