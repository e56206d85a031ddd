/*
 * Checks the embedded document table against the page folder on disk: the same set of keys, the
 * same bytes once decoded, no hits for near-miss keys, the table's shape, the Brotli stream
 * layout, the handling of damaged streams and the script digests of the asset record. page_keys
 * builds the expected keys by walking the folder; documents() keeps one copy of the table for all
 * tests.
 */
#include "context/documents.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <set>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using tavoro::DocumentTable;

const fs::path kPageDir = PAGE_DIR;

// Each key is "/" plus the file's path relative to the folder with forward slashes, e.g. a file
// guide/a.js gives "/guide/a.js".
std::set<std::string> page_keys() {
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(kPageDir))
    if (entry.is_regular_file()) keys.insert("/" + fs::relative(entry.path(), kPageDir).generic_string());
  return keys;
}

const DocumentTable& documents() {
  // Built on the first call only; every later call returns this same table.
  static const DocumentTable table = tavoro::embedded_asset_record().documents;
  return table;
}

TEST(DocumentTable, HoldsExactlyTheFilesOfThePageFolder) {
  std::set<std::string> stored;
  for (const auto& entry : documents().entries) stored.insert(std::string(entry.key));
  // Comparing whole sets catches extra stored keys as well as missing files.
  EXPECT_EQ(stored, page_keys());
  EXPECT_TRUE(stored.contains("/about-icon.png"));
  EXPECT_TRUE(stored.contains("/LEEME.txt"));
}

TEST(DocumentTable, FindsEveryDocumentAsTheFileReads) {
  for (const std::string& key : page_keys()) {
    SCOPED_TRACE(key);
    const auto document = tavoro::find_document(documents(), key);
    ASSERT_TRUE(document.has_value());
    // The leading "/" is dropped because appending an absolute path to kPageDir would replace the
    // folder instead of going into it.
    EXPECT_EQ(*document, read_bytes(kPageDir / key.substr(1)));
  }
}

TEST(DocumentTable, FindsNothingElse) {
  // Lookups are exact: case, a missing or doubled leading slash, a trailing slash or character and
  // a folder prefix all miss.
  for (std::string_view key : {"", "/", "app.js", "/APP.JS", "/app.js/", "/app", "/app.jsx",
                               "//app.js", "/index.html\n", "/LEEME.TXT", "/web/index.html"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(tavoro::find_document(documents(), key).has_value());
  }
}

TEST(DocumentTable, UsesAboutThreeKeysPerDisplacementPair) {
  // One displacement per three keys, rounded up: 10 entries need (10 + 2) / 3 = 4; a table with no
  // entries finds nothing rather than failing.
  EXPECT_EQ(documents().displacements.size(), (documents().entries.size() + 2) / 3);
  EXPECT_FALSE(DocumentTable{}.find("/index.html"));
}

// Brotli streams open with their window size: 4 bits 1011 stand for a 22-bit window.
TEST(DocumentTable, StoresEveryDocumentAsA22BitWindowStream) {
  for (const auto& entry : documents().entries) {
    SCOPED_TRACE(entry.key);
    ASSERT_FALSE(entry.stream.empty());
    // Only the low 4 bits hold the window code, so the upper bits of the first byte are masked
    // off.
    EXPECT_EQ(entry.stream[0] & 0x0F, 0x0B);
  }
}

TEST(DocumentTable, KeepsTheImageInUncompressedMetaBlocks) {
  const auto image = read_bytes(kPageDir / "about-icon.png");
  ASSERT_LT(image.size(), 1u << 20);
  const auto* stored = documents().find("/about-icon.png");
  ASSERT_NE(stored, nullptr);
  // Window size, meta-block header and length (3 bytes up to 64 KiB, else 4), the image as it
  // is, and the closing empty meta-block (1 byte).
  const std::size_t header = image.size() <= (1u << 16) ? 3 : 4;
  // For an image of 5000 bytes the stream must be 3 + 5000 + 1 = 5004 bytes, i.e. stored with no
  // compression at all.
  ASSERT_EQ(stored->stream.size(), header + image.size() + 1);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), stored->stream.begin() + header));
}

TEST(DocumentTable, ADamagedStreamMakesItsKeyMissing) {
  std::vector<tavoro::StoredDocument> entries(documents().entries.begin(), documents().entries.end());
  auto& script = *std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.key == "/index.html"; });
  std::vector<std::uint8_t> flipped(script.stream.begin(), script.stream.end());
  // Flipping bits in the middle byte damages the stream while keeping its length.
  flipped[flipped.size() / 2] ^= 0x5A;
  script.stream = flipped;
  DocumentTable damaged = documents();
  damaged.entries = entries;
  EXPECT_FALSE(tavoro::find_document(damaged, "/index.html").has_value());

  // A stream that decodes well but to another length than recorded counts as damaged too.
  script.stream = std::span<const std::uint8_t>(documents().find("/app.js")->stream);
  EXPECT_FALSE(tavoro::find_document(damaged, "/index.html").has_value());
}

// Builds a CSP hash source: line ends are normalised to "\n", the SHA-256 of the text is taken,
// its hex form is turned back into 32 raw bytes and these are base64-encoded inside quotes.
std::string csp_digest(std::vector<std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  // Every search starts again from the beginning, so each "\r\n" is replaced in turn.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
  guint8 raw[32];
  // Each byte comes from two hex characters of GLib's lowercase checksum string.
  for (int i = 0; i < 32; ++i) raw[i] = static_cast<guint8>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
  g_free(hex);
  gchar* base64 = g_base64_encode(raw, sizeof raw);
  std::string digest = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return digest;
}

TEST(AssetRecord, CarriesTheScriptDigestsInTheirOrderAndNoPerDocumentOnes) {
  const tavoro::AssetRecord record = tavoro::embedded_asset_record();
  std::vector<std::string> expected;
  for (std::string_view script : {"/app.js", "/tavoro-desktop-native.js", "/help.js"}) {
    const auto document = tavoro::find_document(record.documents, script);
    ASSERT_TRUE(document.has_value()) << script;
    expected.push_back(csp_digest(*document));
  }
  std::vector<std::string> digests;
  for (const auto& digest : record.script_digests) {
    EXPECT_EQ(digest.kind, "script");
    // 53 characters: 8 for "'sha256-", 44 for the base64 of 32 bytes and 1 for the closing quote.
    EXPECT_EQ(digest.digest.size(), 53u);
    digests.emplace_back(digest.digest);
  }
  EXPECT_EQ(digests, expected);
  // Digests exist only for the listed scripts; the per-document table is empty and finds nothing.
  EXPECT_TRUE(record.per_document_digests.entries.empty());
  EXPECT_EQ(record.per_document_digests.find("/app.js"), nullptr);
}

}  // namespace
