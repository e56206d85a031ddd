#pragma once
// The scripts the test host puts into the page before the page's own: the collector of page errors,
// then the test's init script, if it gave one.
#include <webkit2/webkit2.h>

#include <string>

namespace testhost {

// The collector's source, compiled in from page-errors.js by the build.
extern const char* const kPageErrorsScript;

// Returns an error message when the init script cannot be read, else an empty text.
std::string add_test_scripts(WebKitUserContentManager* content, const std::string& init_script_file);

}  // namespace testhost
