#pragma once
// A read-only map made at build time: a SipHash-1-3 keyed hash with one displacement pair per
// bucket sends each key to its own slot, so a lookup costs one hash and one key comparison.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavoro {

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// The slot a key falls on in a table of `slot_count` entries, or none when there are no pairs.
// The caller still compares the key stored there: a key that is not in the table lands somewhere too.
std::optional<std::size_t> perfect_hash_slot(std::uint64_t hash_key,
                                             std::span<const Displacement> displacements,
                                             std::size_t slot_count, std::string_view key);

// Entry is any record with a `key` member that converts to std::string_view.
template <class Entry>
struct PerfectHashMap {
  std::uint64_t hash_key = 0;
  std::span<const Displacement> displacements;
  std::span<const Entry> entries;

  const Entry* find(std::string_view key) const {
    auto slot = perfect_hash_slot(hash_key, displacements, entries.size(), key);
    if (!slot) return nullptr;
    const Entry& entry = entries[*slot];
    return std::string_view(entry.key) == key ? &entry : nullptr;
  }
};

}  // namespace tavoro
