#include "test_scripts.h"

namespace testhost {
namespace {

void add_at_document_start(WebKitUserContentManager* content, const char* source) {
  WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

std::string add_test_scripts(WebKitUserContentManager* content, const std::string& init_script_file) {
  add_at_document_start(content, kPageErrorsScript);
  if (init_script_file.empty()) return "";
  char* source = nullptr;
  GError* error = nullptr;
  if (!g_file_get_contents(init_script_file.c_str(), &source, nullptr, &error)) {
    std::string message = std::string("cannot read the init script: ") + error->message;
    g_error_free(error);
    return message;
  }
  add_at_document_start(content, source);
  g_free(source);
  return "";
}

}  // namespace testhost
