#pragma once
// The steps of the perfect-hash lookup, shared with the build-time generator that picks the
// hash key and the displacement pairs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "perfect_hash.h"

namespace tavoro {

struct KeyHash {
  std::uint32_t g;   // chooses the displacement pair
  std::uint32_t f1;  // scaled by d1
  std::uint32_t f2;  // added as it is
};

KeyHash hash_document_key(std::uint64_t hash_key, std::string_view key);

std::size_t displaced_slot(const KeyHash& hash, Displacement pair, std::size_t slot_count);

}  // namespace tavoro
