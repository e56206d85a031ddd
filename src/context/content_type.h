#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace tavoro {

// The content type of a document served for `requested_name`: the text kinds go by the name's
// extension; anything else goes by the document's leading bytes, and text/html when they tell nothing.
std::string_view content_type_for(std::string_view requested_name,
                                  std::span<const std::uint8_t> document);

}  // namespace tavoro
