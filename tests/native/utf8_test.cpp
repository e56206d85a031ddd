#include "utf8.h"

#include <gtest/gtest.h>

namespace {

#define R "\xEF\xBF\xBD"  // U+FFFD

TEST(Utf8, RepairReplacesEachMaximalInvalidPart) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\x80", R},
      {"\xFF", R},
      {"\xC0\xAF", R R},                    // overlong "/"
      {"\xED\xA0\x80", R R R},              // a surrogate
      {"\xF4\x90\x80\x80", R R R R},        // past U+10FFFF
      {"\xE2\x82", R},                      // cut short: one replacement
      {"\xE2\x82\x41", R "A"},
      {"abcdefghij\xFFklmnopqrs", "abcdefghij" R "klmnopqrs"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(input)));
    EXPECT_EQ(tavoro::repair_utf8(input), expected);
    EXPECT_EQ(tavoro::is_valid_utf8(input), input == expected);
  }
}

TEST(Utf8, PercentDecodingTakesOnlyWholeEscapes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/%61pp.js", "/app.js"},
      {"%41%42", "AB"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      {"%zz%4", "%zz%4"},
      {"100%", "100%"},
      {"%C3%28", R "("},
      {"%2F%5C", "/\\"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(std::string(input));
    EXPECT_EQ(tavoro::percent_decode(input), expected);
  }
}

}  // namespace
