/*
 * Validates, repairs and percent-decodes UTF-8. One scanner, sequence_length, tells a well-formed
 * sequence from the longest invalid run at a position. is_valid_utf8 stops at the first bad run,
 * while repair_utf8 replaces each run with one U+FFFD. percent_decode repairs only when its
 * decoded bytes fail the check.
 */
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace tavoro {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at`, or 0 when it is ill-formed; `consumed` then
// gets the length of its maximal invalid part (at least 1).
std::size_t sequence_length(std::string_view bytes, std::size_t at, std::size_t& consumed) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(at);
  consumed = 1;
  if (lead < 0x80) return 1;

  std::size_t length;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;  // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // A sequence cut off by the end of the input is invalid; its run ends at the last byte
    // present.
    if (at + i >= bytes.size()) return 0;
    const std::uint8_t next = byte(at + i);
    // Only the second byte has a narrowed range; later bytes need only be continuation bytes.
    const bool in_range = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!in_range) return 0;
    // consumed counts the lead and every byte accepted so far. E2 82 41 gives an invalid run of
    // two bytes, and 41 is then read afresh.
    consumed = i + 1;
  }
  return length;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t consumed;
  for (std::size_t at = 0; at < bytes.size();) {
    // ASCII, the bulk of every page document, eight bytes at a time.
    std::uint64_t word;
    // The mask tests the top bit of all eight bytes at once, so byte order does not matter. memcpy
    // avoids alignment and aliasing rules.
    if (at + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + at, 8), (word & 0x8080808080808080ULL) == 0)) {
      at += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = sequence_length(bytes, at, consumed);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string repair_utf8(std::string_view bytes) {
  std::string repaired;
  repaired.reserve(bytes.size());
  std::size_t consumed;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = sequence_length(bytes, at, consumed);
    if (length == 0) {
      repaired += kReplacement;
      at += consumed;
    } else {
      repaired += bytes.substr(at, length);
      at += length;
    }
  }
  return repaired;
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 2 < text.size() && hex_value(text[at + 1]) >= 0 &&
        hex_value(text[at + 2]) >= 0) {
      // "%e9" gives the single byte 0xE9, which alone is ill-formed, so the result is U+FFFD.
      decoded += static_cast<char>(hex_value(text[at + 1]) * 16 + hex_value(text[at + 2]));
      at += 2;
    } else {
      decoded += text[at];
    }
  }
  return is_valid_utf8(decoded) ? decoded : repair_utf8(decoded);
}

}  // namespace tavoro
