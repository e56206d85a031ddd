#include "shell/web_view.h"

#include <string>

#include "context/serving.h"
#include "shell/file_dialogs.h"
#include "shell/host_calls.h"
#include "shell/navigation.h"
#include "shell/page_scheme.h"
#include "shell/page_scripts.h"
#include "shell/script_dialogs.h"

namespace shell {
namespace {

std::string user_folder(const char* base, std::string_view identifier) {
  char* folder = g_build_filename(base, std::string(identifier).c_str(), nullptr);
  std::string path = folder;
  g_free(folder);
  return path;
}

// The ledger lives in the web view's IndexedDB storage, so its folder is fixed explicitly:
// $XDG_DATA_HOME/<identifier> (~/.local/share/<identifier> when unset), never a default that
// follows the executable's file name.
WebKitWebContext* create_web_context(std::string_view identifier) {
  const std::string data = user_folder(g_get_user_data_dir(), identifier);
  const std::string cache = user_folder(g_get_user_cache_dir(), identifier);
  WebKitWebsiteDataManager* storage = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(storage);
  g_object_unref(storage);
  return web_context;
}

void add_page_script(WebKitUserContentManager* content, const char* source) {
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                             nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// The host's object and its relay, in the top frame only: a frame inside the page never gets them.
// The object goes only into documents of the page origin (the pattern ignores ports, but the
// page scheme serves nothing at a port and the main window shows nothing of another origin).
void add_host_object(WebKitUserContentManager* content) {
  const std::string page_documents = std::string(tavoro::kPageOrigin) + "/*";
  const char* const allowed[] = {page_documents.c_str(), nullptr};
  WebKitUserScript* object = webkit_user_script_new(kHostObjectScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(content, object);
  webkit_user_script_unref(object);
  WebKitUserScript* relay = webkit_user_script_new_for_world(kHostRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kShellWorld,
                                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(content, relay);
  webkit_user_script_unref(relay);
}

WebKitUserContentManager* create_page_content(Session& session, std::span<const UrlOpener> url_openers) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  connect_host_calls(content, session);
  if (session.context.config.app.global_script_object) add_host_object(content);
  for (const UrlOpener& opener : url_openers) {
    add_page_script(content, kUrlOpenerScript);
    if (opener.handle_link_clicks) add_page_script(content, kLinkClickScript);
  }
  return content;
}

}  // namespace

void create_web_view(Session& session, std::span<const UrlOpener> url_openers, const WebViewOptions& options) {
  WebKitWebContext* web_context = create_web_context(session.context.config.identifier);
  register_page_scheme(web_context, session);
  WebKitUserContentManager* content = create_page_content(session, url_openers);

  session.web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                  "user-content-manager", content, "is-controlled-by-automation",
                                                  options.controlled_by_automation, nullptr));
  g_object_unref(content);
  g_object_unref(web_context);
  connect_open_dialog(session);
  if (options.ask_where_to_save_downloads) connect_save_dialog(session);
  if (options.questions_in_program_dialogs) connect_script_dialogs(session);
  keep_page_in_main_window(session.web_view);
  if (options.before_load) options.before_load(session.web_view);

  const std::string start = std::string(tavoro::kPageOrigin) + "/" + std::string(session.window_config->start_page);
  webkit_web_view_load_uri(session.web_view, start.c_str());
}

}  // namespace shell
