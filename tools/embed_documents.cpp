// embed_documents PAGE_FOLDER OUTPUT.cpp [FUNCTION]
// Writes the document table of the built page folder: every file, one Brotli stream each, placed
// by a perfect hash; the script digests; and the empty per-document digest map. FUNCTION names the
// function that returns the record (embedded_asset_record unless the tests want another table).
#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brotli_stream.h"
#include "perfect_hash_parts.h"

namespace fs = std::filesystem;
using namespace tavoro;

namespace {

struct Document {
  std::string key;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> stream;
};

// The scripts whose digests the record carries, in this order.
const std::vector<std::string> kDigestedScripts{"/app.js", "/tavoro-desktop-native.js", "/help.js"};

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> stored_stream(const std::string& key, const std::vector<std::uint8_t>& data) {
  if (key.ends_with(".png")) return uncompressed_stream(data);
  std::vector<std::uint8_t> compressed = compress_stream(data);
  return compressed.size() < data.size() ? compressed : uncompressed_stream(data);
}

std::vector<Document> read_documents(const fs::path& folder) {
  std::vector<Document> documents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    Document document{"/" + fs::relative(entry.path(), folder).generic_string(), read_file(entry.path()), {}};
    document.stream = stored_stream(document.key, document.data);
    documents.push_back(std::move(document));
  }
  std::sort(documents.begin(), documents.end(),
            [](const Document& a, const Document& b) { return a.key < b.key; });
  return documents;
}

// "'sha256-<Base64>'" of the text with every CR LF turned into LF.
std::string script_digest(const std::vector<std::uint8_t>& data) {
  std::string text(data.begin(), data.end());
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()), text.size());
  guint8 digest[32];
  gsize digest_size = sizeof digest;
  g_checksum_get_digest(checksum, digest, &digest_size);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, digest_size);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

struct Placement {
  std::uint64_t hash_key;
  std::vector<Displacement> displacements;
  std::vector<std::size_t> slot_of;  // per document
};

// Places the keys of one bucket, or says it cannot with this hash key.
bool place_bucket(const std::vector<std::size_t>& bucket, const std::vector<KeyHash>& hashes,
                  std::vector<bool>& taken, Displacement& pair, std::vector<std::size_t>& slot_of) {
  const std::size_t slots = taken.size();
  for (std::uint32_t d1 = 0; d1 < 64; ++d1) {
    for (std::uint32_t d2 = 0; d2 < slots; ++d2) {
      std::vector<std::size_t> chosen;
      for (std::size_t key : bucket) {
        const std::size_t slot = displaced_slot(hashes[key], {d1, d2}, slots);
        if (taken[slot] || std::find(chosen.begin(), chosen.end(), slot) != chosen.end()) break;
        chosen.push_back(slot);
      }
      if (chosen.size() != bucket.size()) continue;
      for (std::size_t i = 0; i < bucket.size(); ++i) {
        taken[chosen[i]] = true;
        slot_of[bucket[i]] = chosen[i];
      }
      pair = {d1, d2};
      return true;
    }
  }
  return false;
}

std::optional<Placement> try_hash_key(std::uint64_t hash_key, const std::vector<Document>& documents) {
  const std::size_t count = documents.size();
  const std::size_t pair_count = (count + 2) / 3;  // about three keys a pair
  std::vector<KeyHash> hashes;
  std::vector<std::vector<std::size_t>> buckets(pair_count);
  for (std::size_t i = 0; i < count; ++i) {
    hashes.push_back(hash_document_key(hash_key, documents[i].key));
    buckets[hashes.back().g % pair_count].push_back(i);
  }
  std::vector<std::size_t> order(pair_count);
  for (std::size_t i = 0; i < pair_count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  Placement placement{hash_key, std::vector<Displacement>(pair_count), std::vector<std::size_t>(count)};
  std::vector<bool> taken(count);
  for (std::size_t bucket : order)
    if (!place_bucket(buckets[bucket], hashes, taken, placement.displacements[bucket], placement.slot_of))
      return std::nullopt;
  return placement;
}

// Hash keys are tried in a fixed sequence, so the same folder always gives the same table.
Placement place(const std::vector<Document>& documents) {
  std::uint64_t state = 0x5441564f524f2131ULL;
  for (int attempt = 0; attempt < 100000; ++attempt) {
    state += 0x9e3779b97f4a7c15ULL;  // splitmix64
    std::uint64_t key = state;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    key ^= key >> 31;
    if (auto placement = try_hash_key(key, documents)) return *placement;
  }
  throw std::runtime_error("no perfect hash found for the page documents");
}

std::string byte_list(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream out;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out << (i % 24 == 0 ? "\n    " : "") << static_cast<int>(bytes[i]) << ",";
  return out.str();
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string table_source(const std::vector<Document>& documents, const Placement& placement,
                         const std::string& function) {
  std::ostringstream out;
  out << "// Written by embed_documents from the built page folder; do not edit.\n"
         "#include <array>\n\n#include \"context/documents.h\"\n\nnamespace tavoro {\n\n"
      << "AssetRecord " << function << "();\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < documents.size(); ++i)
    out << "// " << documents[i].key << ": " << documents[i].data.size() << " bytes, "
        << documents[i].stream.size() << " stored\nconstexpr std::array<std::uint8_t, "
        << documents[i].stream.size() << "> kStream" << i << "{" << byte_list(documents[i].stream)
        << "\n};\n\n";

  std::vector<std::size_t> in_slot(documents.size());
  for (std::size_t i = 0; i < documents.size(); ++i) in_slot[placement.slot_of[i]] = i;
  out << "constexpr std::array<StoredDocument, " << documents.size() << "> kDocuments{{\n";
  for (std::size_t i : in_slot)
    out << "    {" << quoted(documents[i].key) << ", kStream" << i << ", " << documents[i].data.size() << "},\n";
  out << "}};\n\nconstexpr std::array<Displacement, " << placement.displacements.size() << "> kDisplacements{{\n";
  for (const Displacement& pair : placement.displacements)
    out << "    {" << pair.d1 << "u, " << pair.d2 << "u},\n";
  out << "}};\n\n";

  std::vector<std::string> digests;
  for (const std::string& script : kDigestedScripts)
    for (const Document& document : documents)
      if (document.key == script) digests.push_back(script_digest(document.data));
  out << "constexpr std::array<ScriptDigest, " << digests.size() << "> kScriptDigests{{\n";
  for (const std::string& digest : digests) out << "    {\"script\", " << quoted(digest) << "},\n";
  out << "}};\n\n}  // namespace\n\nAssetRecord " << function << "() {\n"
      << "  return {{0x" << std::hex << placement.hash_key << std::dec
      << "ULL, kDisplacements, kDocuments}, kScriptDigests, {}};\n}\n\n}  // namespace tavoro\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: embed_documents PAGE_FOLDER OUTPUT.cpp [FUNCTION]\n";
    return 2;
  }
  try {
    const std::vector<Document> documents = read_documents(argv[1]);
    const std::string function = argc == 4 ? argv[3] : "embedded_asset_record";
    const std::string source = table_source(documents, place(documents), function);
    fs::create_directories(fs::path(argv[2]).parent_path());
    std::ofstream out(argv[2], std::ios::binary);
    out << source;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "embed_documents: " << error.what() << "\n";
    return 1;
  }
}
