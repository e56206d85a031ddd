#pragma once
// Answers the web view's requests for the page origin from the document table. No GTK here: the
// shell turns the answer into its own response.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents.h"
#include "origin.h"

namespace tavoro {

inline constexpr std::string_view kStartPage = "index.html";

struct Answer {
  int status;  // 200, or 500 when not even the start page can be had
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// `path` is the path part of the requested address, still percent-encoded (no query, no fragment).
Answer serve(const DocumentTable& documents, std::string_view path);

}  // namespace tavoro
