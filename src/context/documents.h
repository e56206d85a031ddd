#pragma once
// The page documents compiled into the executable, each one complete Brotli stream, and the
// lookup that finds and decodes one of them by its key ("/" followed by its path in the page folder).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "perfect_hash.h"

namespace tavoro {

struct StoredDocument {
  std::string_view key;
  std::span<const std::uint8_t> stream;  // Brotli, 22-bit window
  std::size_t decoded_size;              // a stream that decodes to another size is damaged
};

using DocumentTable = PerfectHashMap<StoredDocument>;

// A content-security-policy hash source, "'sha256-<Base64>'", of a script taken with LF line ends.
struct ScriptDigest {
  std::string_view kind;  // "script"
  std::string_view digest;
};

struct DocumentDigests {
  std::string_view key;
  std::span<const ScriptDigest> digests;
};

// Everything the page needs from the executable. Immutable; copying it copies a few spans.
struct AssetRecord {
  DocumentTable documents;
  std::span<const ScriptDigest> script_digests;           // app.js, the bridge script, help.js
  PerfectHashMap<DocumentDigests> per_document_digests;  // empty
};

// The record of the documents compiled into this executable (generated from the built page folder).
AssetRecord embedded_asset_record();

// The decoded document, or none when the key is not in the table or its stream does not decode.
// Decodes afresh on every call.
std::optional<std::vector<std::uint8_t>> find_document(const DocumentTable& documents,
                                                       std::string_view key);

}  // namespace tavoro
