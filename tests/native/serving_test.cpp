#include "context/serving.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace tavoro {
AssetRecord fixture_asset_record();  // the table of tests/native/pages
}

namespace {

using tavoro::Answer;
using tavoro::DocumentTable;
using tavoro::StoredDocument;

const std::filesystem::path kFixtures = FIXTURE_PAGES;

struct ServingCase {
  std::string_view path;
  std::string_view served_file;  // relative to the fixture folder
  std::string_view content_type;
};

void PrintTo(const ServingCase& c, std::ostream* out) { *out << "\"" << c.path << "\""; }

class ServesDocument : public testing::TestWithParam<ServingCase> {};

TEST_P(ServesDocument, WithItsContentTypeAndTheOriginHeader) {
  const ServingCase& c = GetParam();
  const Answer answer = tavoro::serve(tavoro::fixture_asset_record().documents, c.path);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content_type, c.content_type);
  std::vector<std::uint8_t> expected = read_bytes(kFixtures / c.served_file);
  if (c.served_file == "index.html") {  // the start page has one stray byte, repaired when served
    const auto stray = std::find(expected.begin(), expected.end(), 0xFF);
    ASSERT_NE(stray, expected.end());
    const auto at = expected.erase(stray);
    expected.insert(at, {0xEF, 0xBF, 0xBD});
  }
  EXPECT_EQ(answer.body, expected);
  const std::vector<std::pair<std::string, std::string>> headers{
      {"Access-Control-Allow-Origin", "tavoro://localhost"}};
  EXPECT_EQ(answer.headers, headers);
}

INSTANTIATE_TEST_SUITE_P(RequestPaths, ServesDocument, testing::Values(
    // The start page for nothing at all.
    ServingCase{"", "index.html", "text/html"},
    ServingCase{"/", "index.html", "text/html"},
    // The name itself, with one trailing "/" dropped and percent-escapes decoded first.
    ServingCase{"/app.js", "app.js", "text/javascript"},
    ServingCase{"/app.js/", "app.js", "text/javascript"},
    ServingCase{"app.js", "app.js", "text/javascript"},
    ServingCase{"/%61pp.js", "app.js", "text/javascript"},
    ServingCase{"/./app.js", "app.js", "text/javascript"},
    ServingCase{"//app.js", "app.js", "text/javascript"},
    ServingCase{"/guide%5Cindex.html", "guide/index.html", "text/html"},
    ServingCase{"/style.css", "style.css", "text/css"},
    ServingCase{"/data.json", "data.json", "application/json"},
    // Then the name with ".html", then as a folder with its index.html.
    ServingCase{"/index", "index.html", "text/html"},
    ServingCase{"/notes", "notes.html", "text/html"},
    ServingCase{"/guide", "guide/index.html", "text/html"},
    ServingCase{"/guide/", "guide/index.html", "text/html"},
    // Keys are case-sensitive and the start page is the last candidate; the type still follows
    // the requested name's extension when it is a text kind.
    ServingCase{"/App.js", "index.html", "text/javascript"},
    ServingCase{"/style.CSS", "index.html", "text/css"},
    ServingCase{"/missing", "index.html", "text/html"},
    ServingCase{"/missing.png", "index.html", "text/html"},
    ServingCase{"/%FF", "index.html", "text/html"},
    ServingCase{"/../app.js", "index.html", "text/javascript"},
    // Names that are no text kind are told by their leading bytes.
    ServingCase{"/pixel.bin", "pixel.bin", "image/png"},
    ServingCase{"/odd.xyz", "odd.xyz", "text/html"},
    // Only HTML documents are repaired; other documents go out byte for byte.
    ServingCase{"/raw.txt", "raw.txt", "text/plain"}));

std::vector<StoredDocument> fixture_entries() {
  const auto entries = tavoro::fixture_asset_record().documents.entries;
  return {entries.begin(), entries.end()};
}

DocumentTable with_entries(const std::vector<StoredDocument>& entries) {
  DocumentTable table = tavoro::fixture_asset_record().documents;
  table.entries = entries;
  return table;
}

StoredDocument& entry_named(std::vector<StoredDocument>& entries, std::string_view key) {
  return *std::find_if(entries.begin(), entries.end(),
                       [&](const StoredDocument& entry) { return entry.key == key; });
}

TEST(Serving, ADocumentWhoseStreamIsDamagedIsServedAsMissing) {
  std::vector<StoredDocument> entries = fixture_entries();
  StoredDocument& script = entry_named(entries, "/app.js");
  std::vector<std::uint8_t> damaged(script.stream.begin(), script.stream.end());
  damaged.resize(damaged.size() / 2);
  script.stream = damaged;

  const Answer answer = tavoro::serve(with_entries(entries), "/app.js");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content_type, "text/javascript");
  EXPECT_EQ(std::string(answer.body.begin(), answer.body.begin() + 15), "<!DOCTYPE html>");
}

TEST(Serving, WithoutAStartPageAnswersAssetNotFound) {
  std::vector<StoredDocument> entries = fixture_entries();
  std::vector<std::uint8_t> garbage{0xFF, 0xFF, 0xFF, 0xFF};
  entry_named(entries, "/index.html").stream = garbage;
  const DocumentTable table = with_entries(entries);

  for (const auto& [path, message] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"/missing", "asset not found: missing"},
           {"/", "asset not found: index.html"},
           {"/%61bc/", "asset not found: abc"}}) {
    SCOPED_TRACE(path);
    const Answer answer = tavoro::serve(table, path);
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.content_type, "text/plain");
    EXPECT_EQ(answer.body, bytes_of(message));
    EXPECT_EQ(answer.headers.size(), 1u);
  }
}

TEST(Serving, AnEmptyTableFindsNothing) {
  const Answer answer = tavoro::serve(DocumentTable{}, "/index.html");
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.body, bytes_of("asset not found: index.html"));
}

// The documents of the real page that this program's own files provide, each as its file reads:
// none of them falls back to the start page.
TEST(Serving, TheRealPageServesItsScriptsReadMeAndImageAsTheyAre) {
  const DocumentTable documents = tavoro::embedded_asset_record().documents;
  const std::filesystem::path page = PAGE_DIR;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"LEEME.txt", "text/plain"},
      {"about-icon.png", "image/png"},
      {"app.js", "text/javascript"},
      {"tavoro-desktop-native.js", "text/javascript"},
      {"help.js", "text/javascript"},
  };
  for (const auto& [name, content_type] : cases) {
    SCOPED_TRACE(name);
    const Answer answer = tavoro::serve(documents, "/" + std::string(name));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.content_type, content_type);
    EXPECT_EQ(answer.body, read_bytes(page / name));
  }
}

}  // namespace
