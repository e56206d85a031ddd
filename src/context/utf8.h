#pragma once
// UTF-8 checks and repair for request paths and page documents.
#include <string>
#include <string_view>

namespace tavoro {

bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one per maximal invalid part
// (the same replacement web browsers make when they decode).
std::string repair_utf8(std::string_view bytes);

// "%XX" becomes the byte XX; a "%" not followed by two hexadecimal digits stays as it is. The
// decoded bytes are then repaired as UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace tavoro
