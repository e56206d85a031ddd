/*
 * Computes a key's slot in the build-time perfect-hash table. SipHash-1-3 over the length-prefixed
 * key yields three 32-bit parts: g picks a displacement pair, and f1 and f2 combine with it into
 * the slot. The generator uses these same steps, so both sides must compute them identically.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <vector>

#include "perfect_hash_parts.h"
#include "siphash.h"

namespace tavoro {

KeyHash hash_document_key(std::uint64_t hash_key, std::string_view key) {
  // The message is the key's length as a little-endian 64-bit number followed by its bytes.
  std::vector<std::uint8_t> message(8 + key.size());
  for (int i = 0; i < 8; ++i) message[i] = static_cast<std::uint8_t>(std::uint64_t{key.size()} >> (8 * i));
  std::copy(key.begin(), key.end(), message.begin() + 8);
  // The high and low halves of the first 64-bit word give g and f1; the low half of the second
  // word gives f2.
  const auto [first, second] = siphash128(kSipHash13, 0, hash_key, message);
  return {static_cast<std::uint32_t>(first >> 32), static_cast<std::uint32_t>(first),
          static_cast<std::uint32_t>(second)};
}

std::size_t displaced_slot(const KeyHash& hash, Displacement pair, std::size_t slot_count) {
  // The sum wraps in uint32_t before the modulo.
  const std::uint32_t index = pair.d2 + hash.f1 * pair.d1 + hash.f2;  // wraps modulo 2^32
  return index % slot_count;
}

std::optional<std::size_t> perfect_hash_slot(std::uint64_t hash_key,
                                             std::span<const Displacement> displacements,
                                             std::size_t slot_count, std::string_view key) {
  if (displacements.empty() || slot_count == 0) return std::nullopt;
  const KeyHash hash = hash_document_key(hash_key, key);
  return displaced_slot(hash, displacements[hash.g % displacements.size()], slot_count);
}

}  // namespace tavoro
