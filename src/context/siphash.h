#pragma once
// SipHash with 128-bit output. The document table uses SipHash-1-3 (one compression round, three
// finalisation rounds); the round counts are parameters so the published 2-4 vectors can check the code.
#include <array>
#include <cstdint>
#include <span>

namespace tavoro {

struct SipRounds {
  int compression;
  int finalisation;
};

inline constexpr SipRounds kSipHash13{1, 3};

// The two 64-bit halves of the 128-bit output, first half first.
std::array<std::uint64_t, 2> siphash128(SipRounds rounds, std::uint64_t key0, std::uint64_t key1,
                                        std::span<const std::uint8_t> message);

}  // namespace tavoro
