#include "siphash.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The reference key 00 01 .. 0f, as the two little-endian halves.
constexpr std::uint64_t kKey0 = 0x0706050403020100ULL;
constexpr std::uint64_t kKey1 = 0x0f0e0d0c0b0a0908ULL;

std::array<std::uint8_t, 16> output_bytes(const std::array<std::uint64_t, 2>& halves) {
  std::array<std::uint8_t, 16> bytes{};
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(halves[i / 8] >> (8 * (i % 8)));
  return bytes;
}

// The published SipHash-2-4 128-bit vectors for the messages 00 01 .. (n-1): the round counts are
// the only difference from the SipHash-1-3 the document table uses.
TEST(SipHash, MatchesThePublishedSipHash24Vectors) {
  const std::array<std::array<std::uint8_t, 16>, 2> expected{{
      {0xa3, 0x81, 0x7f, 0x04, 0xba, 0x25, 0xa8, 0xe6, 0x6d, 0xf6, 0x72, 0x14, 0xc7, 0x55, 0x02, 0x93},
      {0xda, 0x87, 0xc1, 0xd8, 0x6b, 0x99, 0xaf, 0x44, 0x34, 0x76, 0x59, 0x11, 0x9b, 0x22, 0xfc, 0x45},
  }};
  for (std::size_t length = 0; length < expected.size(); ++length) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> message(length);
    std::iota(message.begin(), message.end(), 0);
    EXPECT_EQ(output_bytes(tavoro::siphash128({2, 4}, kKey0, kKey1, message)), expected[length]);
  }
}

// Every byte of a message, in a whole block or in the last partial one, changes the hash.
TEST(SipHash, EveryByteCounts) {
  std::vector<std::uint8_t> message(21);
  std::iota(message.begin(), message.end(), 1);
  const auto original = tavoro::siphash128(tavoro::kSipHash13, 0, 42, message);
  for (std::size_t at = 0; at < message.size(); ++at) {
    SCOPED_TRACE(at);
    auto changed = message;
    changed[at] ^= 1;
    EXPECT_NE(tavoro::siphash128(tavoro::kSipHash13, 0, 42, changed), original);
  }
  EXPECT_NE(tavoro::siphash128(tavoro::kSipHash13, 0, 43, message), original);
}

}  // namespace
