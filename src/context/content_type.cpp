#include "content_type.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <string>
#include <utility>

namespace tavoro {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTextKinds{{
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"js", "text/javascript"},  // the script media type of RFC 9239
    {"json", "application/json"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
}};

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The text after the last "." of the name's last segment, in lower case; empty when there is none.
std::string lower_case_extension(std::string_view name) {
  const auto segment_start = name.find_last_of("/\\");
  const std::string_view segment =
      segment_start == std::string_view::npos ? name : name.substr(segment_start + 1);
  const auto dot = segment.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(segment.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::string_view content_type_for(std::string_view requested_name,
                                  std::span<const std::uint8_t> document) {
  const std::string extension = lower_case_extension(requested_name);
  for (const auto& [known, type] : kTextKinds)
    if (extension == known) return type;
  // Only a PNG signature changes the answer here: an HTML document, plain text or bytes that
  // tell nothing all end in text/html, the answer for an unknown extension.
  if (document.size() >= kPngSignature.size() &&
      std::equal(kPngSignature.begin(), kPngSignature.end(), document.begin()))
    return "image/png";
  return "text/html";
}

}  // namespace tavoro
