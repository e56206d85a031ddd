/*
 * Computes SipHash with a 128-bit result. The keyed state absorbs the message eight bytes at a
 * time as little-endian words, then one last word that carries the leftover bytes and the length.
 * Two finalisations each fold the state into one half of the output. The round counts come from
 * the caller, so the same code runs both 1-3 and 2-4.
 */
#include "siphash.h"

namespace tavoro {
namespace {

std::uint64_t rotate_left(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  // One SipRound: add, rotate and xor across the four words, with rotation amounts fixed by the
  // algorithm.
  void round() {
    v0 += v1; v1 = rotate_left(v1, 13); v1 ^= v0; v0 = rotate_left(v0, 32);
    v2 += v3; v3 = rotate_left(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotate_left(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotate_left(v1, 17); v1 ^= v2; v2 = rotate_left(v2, 32);
  }
  void rounds(int count) {
    for (int i = 0; i < count; ++i) round();
  }
  // The block goes into v3 before the rounds and into v0 after them.
  void absorb(std::uint64_t block, int compression_rounds) {
    v3 ^= block;
    rounds(compression_rounds);
    v0 ^= block;
  }
  std::uint64_t fold() const { return v0 ^ v1 ^ v2 ^ v3; }
};

std::uint64_t read_little_endian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  // Byte i fills bits 8i to 8i+7, so {0x01, 0x02} reads as 0x0201. Fewer than eight bytes leave
  // the top bytes zero.
  for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

std::array<std::uint64_t, 2> siphash128(SipRounds rounds, std::uint64_t key0, std::uint64_t key1,
                                        std::span<const std::uint8_t> message) {
  SipState state{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL ^ 0xee,
                 key0 ^ 0x6c7967656e657261ULL, key1 ^ 0x7465646279746573ULL};
  const std::size_t whole = message.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8)
    state.absorb(read_little_endian(message.data() + at, 8), rounds.compression);
  // Only the low byte of the length survives the shift: a 10-byte message puts 0x0A in the top
  // byte, above its last two bytes.
  const std::uint64_t last = (std::uint64_t{message.size()} << 56) |
                             read_little_endian(message.data() + whole, message.size() - whole);
  state.absorb(last, rounds.compression);

  state.v2 ^= 0xee;
  state.rounds(rounds.finalisation);
  const std::uint64_t first = state.fold();
  state.v1 ^= 0xdd;
  state.rounds(rounds.finalisation);
  return {first, state.fold()};
}

}  // namespace tavoro
