#include "brotli_stream.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <numeric>

namespace {

std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> stream, std::size_t size) {
  std::vector<std::uint8_t> out(size + 1);  // one spare byte shows a stream that runs long
  std::size_t out_size = out.size();
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &out_size, out.data()) !=
      BROTLI_DECODER_RESULT_SUCCESS)
    return std::nullopt;
  out.resize(out_size);
  return out;
}

// Lengths around the points where the meta-block length needs another nibble, and past the
// largest meta-block, where a second one starts.
TEST(UncompressedStream, DecodesToTheDataForEveryLength) {
  for (std::size_t length : {0u, 1u, 65536u, 65537u, 1u << 20, (1u << 20) + 1, (1u << 24) + 3}) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> data(length);
    std::iota(data.begin(), data.end(), 7);
    const auto stream = tavoro::uncompressed_stream(data);
    EXPECT_EQ(stream.front() & 0x0F, 0x0B);  // 22-bit window
    EXPECT_EQ(decode(stream, length), data);
  }
}

TEST(CompressedStream, DecodesToTheDataAndShrinksText) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "Datos guardados. Data saved. ";
  const std::vector<std::uint8_t> data(text.begin(), text.end());
  const auto stream = tavoro::compress_stream(data);
  EXPECT_EQ(stream.front() & 0x0F, 0x0B);
  EXPECT_LT(stream.size(), data.size() / 10);
  EXPECT_EQ(decode(stream, data.size()), data);
}

}  // namespace
