// The rules behind the file dialogs: the language they speak, the filter of a file input's accept
// list, and the temporary name a download is written under before it replaces its target.
#include <fnmatch.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/file_dialog_rules.h"

namespace {

using shell::Language;

TEST(DialogLanguage, FollowsThePageThenTheSystem) {
  struct Case {
    const char* page;
    std::vector<std::string> system;
    Language expected;
  };
  const Case cases[] = {
      {"es", {"C"}, Language::spanish},
      {"en", {"es_ES.UTF-8", "es_ES", "es", "C"}, Language::english},  // the page wins
      {"es-MX", {"C"}, Language::spanish},
      {"EN-GB", {"es_ES"}, Language::english},
      {"", {"es_ES.UTF-8", "es_ES", "es", "C"}, Language::spanish},  // no page language yet
      {"", {"es_AR@euro"}, Language::spanish},
      {"fr", {"es_MX.UTF-8"}, Language::spanish},  // a page language of neither kind
      {"est", {"C"}, Language::english},           // begins with "es" but is not Spanish
      {"", {"de_DE.UTF-8", "es_ES", "C"}, Language::english},  // only the first system name counts
      {"", {"C"}, Language::english},
      {"", {}, Language::english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("page ") + c.page);
    EXPECT_EQ(shell::dialog_language(c.page, c.system), c.expected);
  }
}

TEST(AcceptFilter, TurnsExtensionsIntoPatternsOfAnyCaseAndKeepsMediaTypes) {
  struct Case {
    const char* accept;
    std::vector<std::string> patterns;
    std::vector<std::string> media_types;
    const char* kinds;
  };
  const Case cases[] = {
      {".json", {"*.[jJ][sS][oO][nN]"}, {}, ".json"},
      {".CSV", {"*.[cC][sS][vV]"}, {}, ".csv"},
      {" .csv , text/csv ", {"*.[cC][sS][vV]"}, {"text/csv"}, ".csv, text/csv"},
      {"image/*,.tar.gz", {"*.[tT][aA][rR].[gG][zZ]"}, {"image/*"}, "image/*, .tar.gz"},
      {".a*?[", {"*.[aA][*][?][[]"}, {}, ".a*?["},
      {"", {}, {}, ""},
      {"json, ., /, text/, /csv, a/b/c,,", {}, {}, ""},  // none of them names a kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("accept \"") + c.accept + "\"");
    const shell::AcceptFilter filter = shell::accept_filter(c.accept);
    EXPECT_EQ(filter.patterns, c.patterns);
    EXPECT_EQ(filter.media_types, c.media_types);
    EXPECT_EQ(filter.kinds, c.kinds);
    EXPECT_EQ(filter.empty(), c.patterns.empty() && c.media_types.empty());
  }
}

TEST(AcceptFilter, PatternsMatchTheFilesTheInputAccepts) {
  struct Case {
    const char* accept;
    const char* file;
    bool shown;
  };
  const Case cases[] = {
      {".json", "pennaro-backup-2026-12-14.json", true},
      {".json", "BACKUP.JSON", true},
      {".json", "backup.json.txt", false},
      {".json", "backup.jsonx", false},
      {".json", "json", false},
      {".csv", "pennaro-2026-12-14.csv", true},
      {".csv", "Movimientos.Csv", true},
      {".csv", "pennaro.json", false},
      {".a*?[", "x.a*?[", true},
      {".a*?[", "x.abc[", false},  // the star and the question mark are the name's own characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.accept) + " / " + c.file);
    const shell::AcceptFilter filter = shell::accept_filter(c.accept);
    ASSERT_EQ(filter.patterns.size(), 1u);
    EXPECT_EQ(fnmatch(filter.patterns.front().c_str(), c.file, 0) == 0, c.shown);
  }
}

TEST(TemporaryName, IsAHiddenNameBesideTheTargetWithinTheNameLimit) {
  const std::string suffix = ".XXXXXX.part";
  const std::size_t room = shell::kMaxFileNameBytes - 1 - suffix.size();  // for the target's own name
  struct Case {
    std::string target;
    std::string kept;  // the part of the target's name the template keeps
  };
  std::string two_byte_names;
  for (int i = 0; i < 200; ++i) two_byte_names += "é";
  const Case cases[] = {
      {"pennaro-2026-12-14.csv", "pennaro-2026-12-14.csv"},
      {std::string(room, 'a'), std::string(room, 'a')},
      {std::string(room + 1, 'a'), std::string(room, 'a')},
      {std::string(400, 'b'), std::string(room, 'b')},
      // 242 bytes of room hold 121 two-byte characters exactly.
      {two_byte_names, two_byte_names.substr(0, 242)},
      // With one byte in front, the 121st character no longer fits whole and is left out.
      {"x" + two_byte_names, "x" + two_byte_names.substr(0, 240)},
      {"XXXXXX.csv", "XXXXXX.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.substr(0, 40));
    const std::string name = shell::temporary_name_template(c.target);
    EXPECT_EQ(name, "." + c.kept + suffix);
    EXPECT_LE(name.size(), shell::kMaxFileNameBytes);
    EXPECT_TRUE(g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr));
    // g_mkstemp fills in the last "XXXXXX": it must be the template's own, never the target's.
    EXPECT_EQ(name.rfind("XXXXXX"), name.size() - suffix.size() + 1);
  }
}

}  // namespace
