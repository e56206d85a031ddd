#include "brotli_stream.h"

#include <brotli/encode.h>

#include <algorithm>
#include <stdexcept>

namespace tavoro {
namespace {

// Writes bits least significant first, as Brotli reads them.
class BitWriter {
 public:
  void write(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << used_);
      used_ = (used_ + 1) % 8;
    }
  }
  void pad_to_byte() { used_ = 0; }
  void append(std::span<const std::uint8_t> data) {
    pad_to_byte();
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  int used_ = 0;
};

constexpr std::size_t kLargestMetaBlock = std::size_t{1} << 24;

}  // namespace

std::vector<std::uint8_t> compress_stream(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(data.size()));
  std::size_t size = stream.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, kWindowBits, BROTLI_MODE_GENERIC, data.size(),
                             data.data(), &size, stream.data()))
    throw std::runtime_error("brotli encoder failed");
  stream.resize(size);
  return stream;
}

std::vector<std::uint8_t> uncompressed_stream(std::span<const std::uint8_t> data) {
  BitWriter bits;
  bits.write(((kWindowBits - 17) << 1) | 1, 4);  // WBITS for 18..24
  for (std::size_t at = 0; at < data.size(); at += kLargestMetaBlock) {
    const std::size_t length = std::min(kLargestMetaBlock, data.size() - at);
    const std::uint64_t stored_length = length - 1;
    const int nibbles = stored_length < (1u << 16) ? 4 : stored_length < (1u << 20) ? 5 : 6;
    bits.write(0, 1);             // ISLAST: not yet
    bits.write(nibbles - 4, 2);   // MNIBBLES
    bits.write(stored_length, nibbles * 4);
    bits.write(1, 1);             // ISUNCOMPRESSED
    bits.append(data.subspan(at, length));
  }
  bits.write(1, 1);  // ISLAST
  bits.write(1, 1);  // ISLASTEMPTY
  return bits.take();
}

}  // namespace tavoro
