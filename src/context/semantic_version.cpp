/*
 * Parses and prints semantic versions of the form MAJOR.MINOR.PATCH[-pre][+build]. The parser
 * splits off the build part at the first "+" and the pre-release part at the first "-" of what
 * remains, checking each with valid_identifiers. It then requires exactly three numeric parts that
 * parse_number accepts. text() rebuilds the string from the fields.
 */
#include <algorithm>
#include <charconv>
#include <vector>

#include "config.h"

namespace tavoro {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric part: digits without a leading zero (except "0" itself) that fit in 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  // The leading-zero test comes first because from_chars would accept "01"; from_chars then
  // rejects values above 2^64-1 as out of range.
  if (!is_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns at least one part and keeps empty ones: "1..2" gives "1", "", "2", which lets callers
// reject empty identifiers.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Dot-separated identifiers of ASCII letters, digits and "-", none empty; numeric ones of the
// pre-release part have no leading zero.
bool valid_identifiers(std::string_view text, bool numeric_without_leading_zero) {
  for (std::string_view identifier : split(text, '.')) {
    if (identifier.empty()) return false;
    const bool allowed = std::all_of(identifier.begin(), identifier.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
    if (!allowed) return false;
    if (numeric_without_leading_zero && is_digits(identifier) && identifier.size() > 1 &&
        identifier.front() == '0')
      return false;
  }
  return true;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The build part is split off first, so a "-" inside it, as in "1.0.0+x-y", is not taken for the
  // pre-release mark.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    version.build = text.substr(plus + 1);
    if (!valid_identifiers(version.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  // The first "-" ends the core, so "1.0.0-rc-1" has the pre-release "rc-1".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = text.substr(dash + 1);
    if (!valid_identifiers(version.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto numbers = split(text, '.');
  if (numbers.size() != 3) return std::nullopt;
  const auto major = parse_number(numbers[0]), minor = parse_number(numbers[1]),
             patch = parse_number(numbers[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string SemanticVersion::text() const {
  std::string result = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // An empty pre-release or build prints nothing; the parser rejects both, so "1.0.0-" never comes
  // back through here.
  if (!pre_release.empty()) result += "-" + pre_release;
  if (!build.empty()) result += "+" + build;
  return result;
}

}  // namespace tavoro
