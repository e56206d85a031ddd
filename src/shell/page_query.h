#pragma once
// What the file dialogs ask of the page before they open: the page's interface language and the
// accept list of the file input it last activated. Asked in a script world of the shell's own, so
// that nothing of the page's scripts stands in the way or sees the question.
#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "shell/file_dialog_rules.h"

namespace shell {

struct PageFacts {
  Language language = Language::english;
  std::string file_accept;  // empty when no file input was activated or it accepts anything
};

// Adds the script that notes each file input the page activates; once, when the web view is made.
void watch_file_inputs(WebKitWebView* web_view);

// Asks the page and calls `answer` on the main thread. When the page cannot answer, the language
// is the system's and the accept list empty.
void ask_page(WebKitWebView* web_view, std::function<void(const PageFacts&)> answer);

}  // namespace shell
