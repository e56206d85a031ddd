#include "documents.h"

#include <brotli/decode.h>

namespace tavoro {

std::optional<std::vector<std::uint8_t>> find_document(const DocumentTable& documents,
                                                       std::string_view key) {
  const StoredDocument* stored = documents.find(key);
  if (!stored) return std::nullopt;

  std::vector<std::uint8_t> decoded(stored->decoded_size);
  std::size_t decoded_size = decoded.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      stored->stream.size(), stored->stream.data(), &decoded_size, decoded.data());
  // A damaged stream either fails outright or ends at another length than the one recorded.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != stored->decoded_size)
    return std::nullopt;
  return decoded;
}

}  // namespace tavoro
