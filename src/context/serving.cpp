#include "serving.h"

#include <algorithm>

#include "content_type.h"
#include "utf8.h"

namespace tavoro {
namespace {

// "/" followed by the candidate's segments: "/" and "\" separate them, empty and "." segments drop out.
std::string document_key(std::string_view candidate) {
  std::string key;
  std::size_t start = 0;
  while (start <= candidate.size()) {
    const auto end = std::min(candidate.find_first_of("/\\", start), candidate.size());
    const std::string_view segment = candidate.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

// What the page asked for: the path without one trailing "/", percent-decoded, without one
// leading "/"; the start page when nothing is left.
std::string requested_name(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decode(path);
  if (decoded.empty()) return std::string(kStartPage);
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

void add_origin_header(Answer& answer) {
  answer.headers.emplace_back("Access-Control-Allow-Origin", std::string(kPageOrigin));
}

Answer found(std::string_view key, std::string_view name, std::vector<std::uint8_t> document) {
  if (key.ends_with(".html")) {
    const std::string_view text(reinterpret_cast<const char*>(document.data()), document.size());
    if (!is_valid_utf8(text)) {
      const std::string repaired = repair_utf8(text);
      document.assign(repaired.begin(), repaired.end());
    }
  }
  Answer answer{200, std::string(content_type_for(name, document)), {}, std::move(document)};
  add_origin_header(answer);
  return answer;
}

Answer not_found(std::string_view name) {
  const std::string message = "asset not found: " + std::string(name);
  Answer answer{500, "text/plain", {}, {message.begin(), message.end()}};
  add_origin_header(answer);
  return answer;
}

}  // namespace

Answer serve(const DocumentTable& documents, std::string_view path) {
  const std::string name = requested_name(path);
  // The page's own references first, then the names a folder-style address may stand for, and
  // the start page last, so that an unknown address still shows the page. Each candidate is
  // made only when the one before it is missing.
  for (std::string_view suffix : {"", ".html", "/index.html"}) {
    const std::string key = document_key(name + std::string(suffix));
    if (auto document = find_document(documents, key)) return found(key, name, std::move(*document));
  }
  const std::string start_key = document_key(kStartPage);
  if (auto document = find_document(documents, start_key))
    return found(start_key, name, std::move(*document));
  return not_found(name);
}

}  // namespace tavoro
