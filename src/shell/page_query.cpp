/*
 * Gathers what the file dialogs need from the page by running scripts in the shell's own script
 * world. watch_file_inputs adds a capturing click listener at document start that records the
 * accept list of the last clicked file input. ask_page later evaluates kQuestion in that same
 * world, where lastFileInputAccept is visible. receive_answer turns the result into PageFacts,
 * calls the stored callback once and deletes it.
 */
#include "shell/page_query.h"

#include <vector>

namespace shell {
namespace {

// Must match the world of the listener script, or kQuestion would not see lastFileInputAccept.
constexpr const char* kShellWorld = "pennaro-shell";

// The page opens its hidden file input with a click from its script; a click on a file input
// reaches this listener first (capture at the window), whoever dispatched it.
constexpr const char* kWatchFileInputs = R"(
var lastFileInputAccept = '';
window.addEventListener('click', function (event) {
  var input = event.target;
  if (input instanceof HTMLInputElement && input.type === 'file') lastFileInputAccept = input.accept;
}, true);
)";

constexpr const char* kQuestion = R"(
({ language: document.documentElement ? document.documentElement.lang : '',
   accept: typeof lastFileInputAccept === 'string' ? lastFileInputAccept : '' })
)";

std::string text_property(JSCValue* object, const char* name) {
  std::string text;
  JSCValue* property = jsc_value_object_get_property(object, name);
  // A missing or non-string property leaves the text empty.
  if (jsc_value_is_string(property)) {
    char* value = jsc_value_to_string(property);
    text = value;
    g_free(value);
  }
  g_object_unref(property);
  return text;
}

std::vector<std::string> system_languages() {
  std::vector<std::string> names;
  // g_get_language_names returns a null-terminated list.
  for (const char* const* name = g_get_language_names(); *name; ++name) names.emplace_back(*name);
  return names;
}

void receive_answer(GObject* web_view, GAsyncResult* result, gpointer data) {
  auto* answer = static_cast<std::function<void(const PageFacts&)>*>(data);
  std::string page_language;
  PageFacts facts;
  // Errors are discarded: on failure value is null and the facts keep their defaults.
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web_view), result, nullptr);
  if (value) {
    if (jsc_value_is_object(value)) {
      page_language = text_property(value, "language");
      facts.file_accept = text_property(value, "accept");
    }
    g_object_unref(value);
  }
  // Chosen even when the page gave no answer; the page language is then empty.
  facts.language = dialog_language(page_language, system_languages());
  (*answer)(facts);
  delete answer;
}

}  // namespace

void watch_file_inputs(WebKitWebView* web_view) {
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kWatchFileInputs, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      kShellWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(web_view), script);
  webkit_user_script_unref(script);
}

void ask_page(WebKitWebView* web_view, std::function<void(const PageFacts&)> answer) {
  webkit_web_view_evaluate_javascript(web_view, kQuestion, -1, kShellWorld, nullptr, nullptr, receive_answer,
                                      new std::function<void(const PageFacts&)>(std::move(answer)));
}

}  // namespace shell
