#pragma once
// Brotli streams (RFC 7932) with a 22-bit window, as the document table stores them.
#include <cstdint>
#include <span>
#include <vector>

namespace tavoro {

inline constexpr int kWindowBits = 22;

// The encoder's best compression.
std::vector<std::uint8_t> compress_stream(std::span<const std::uint8_t> data);

// The data as it is, in uncompressed meta-blocks: for documents that are compressed already,
// where Brotli only adds work at every request.
std::vector<std::uint8_t> uncompressed_stream(std::span<const std::uint8_t> data);

}  // namespace tavoro
