/*
 * Tests the compiled capability set and `check_call`, which decides whether a call sent from a
 * page may run an operation. The first tests pin down the shape of the compiled set: counts per
 * domain, keys in sorted order, one grant per operation for window "main", and a single numbered
 * scope for web addresses. A parameterized test passes `CallCase` values through `check_call` and
 * compares both the allowed flag and the exact reason text. A hand-built set then covers what the
 * compiled set leaves empty, and a last test checks which addresses `may_show_in_main_window`
 * accepts.
 */
#include "context/capabilities.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using tavoro::CapabilitySet;

const CapabilitySet& compiled() { return tavoro::compiled_capability_set(); }

// The page's usual first document. Cases that are not about the page use it, so that only the
// window, operation or address varies.
constexpr std::string_view kStartPage = "tavoro://localhost/index.html";

TEST(CapabilitySet, GrantsTheDefaultOperationsOfEachDomainAndTheOpener) {
  // Counts operations by the part before the first dot: "window.monitors" counts toward "window".
  // A key with no dot counts whole, because `find` returns npos and `substr(0, npos)` keeps
  // everything.
  std::map<std::string, int> per_domain;
  for (const auto& entry : compiled().allowed) {
    const std::string_view key = entry.operation;
    ++per_domain[std::string(key.substr(0, key.find('.')))];
  }
  // These counts sum to 98 (8+4+5+22+1+9+1+16+4+28), the total checked below, so a change to the
  // set must update both.
  const std::map<std::string, int> expected{{"app", 8},   {"event", 4},     {"image", 5},
                                            {"menu", 22}, {"opener", 1},    {"path", 9},
                                            {"resource", 1}, {"tray", 16},  {"webview", 4},
                                            {"window", 28}};
  EXPECT_EQ(per_domain, expected);
  EXPECT_EQ(compiled().allowed.size(), 98u);
}

TEST(CapabilitySet, GivesEveryOperationOneGrantForTheMainWindowSortedByKey) {
  // Starts empty, which compares less than any non-empty key. Strict less-than on each step also
  // rejects a key that appears twice.
  std::string_view previous;
  for (const auto& entry : compiled().allowed) {
    SCOPED_TRACE(entry.operation);
    EXPECT_LT(previous, entry.operation);
    previous = entry.operation;
    // An ASSERT failure returns from the whole test, so `front()` below is never read on an empty
    // list; the entries after the failing one go unchecked.
    ASSERT_EQ(entry.grants.size(), 1u);
    const auto& grant = entry.grants.front();
    ASSERT_EQ(grant.window_patterns.size(), 1u);
    EXPECT_EQ(grant.window_patterns.front(), "main");
    EXPECT_TRUE(grant.webview_patterns.empty());
    // Only `opener.open_url` carries a scope, number 1, which the next test finds in `scopes`.
    EXPECT_EQ(grant.scope, entry.operation == tavoro::operations::open_url ? std::optional<std::uint32_t>(1)
                                                                           : std::nullopt);
  }
}

TEST(CapabilitySet, HasOneScopeForWebAddressesAndNothingDenied) {
  EXPECT_TRUE(compiled().denied.empty());
  EXPECT_TRUE(compiled().global_scope.allowed_urls.empty());
  EXPECT_TRUE(compiled().global_scope.denied_urls.empty());
  ASSERT_EQ(compiled().scopes.size(), 1u);
  // Each scope entry pairs a number with a scope; this one must carry the number 1 that the
  // open_url grant refers to.
  const auto& [number, scope] = compiled().scopes.front();
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(std::vector<std::string_view>(scope.allowed_urls.begin(), scope.allowed_urls.end()),
            (std::vector<std::string_view>{"https://*", "http://*"}));
  EXPECT_TRUE(scope.denied_urls.empty());
}

// One call to judge. `refusal` holds the exact reason expected, and empty means allowed. A false
// `main_frame` marks a call sent from a frame inside the page.
struct CallCase {
  std::string_view window;
  std::string_view page;  // the calling frame's own document
  std::string_view operation;
  std::optional<std::string_view> address;
  std::string_view refusal;  // empty: allowed
  bool main_frame = true;
};

void PrintTo(const CallCase& c, std::ostream* out) {
  *out << c.operation << " from " << c.window << (c.main_frame ? "" : " (a frame inside)") << " at \""
       << c.page << "\"" << (c.address ? " with " + std::string(*c.address) : "");
}

class CompiledCheck : public testing::TestWithParam<CallCase> {};

// The two fields must agree: an allowed call carries an empty reason, and a refused one carries
// the exact text.
TEST_P(CompiledCheck, DecidesAsExpected) {
  const CallCase& c = GetParam();
  const tavoro::Verdict verdict =
      tavoro::check_call(compiled(), {c.window, c.main_frame, c.page}, c.operation, c.address);
  EXPECT_EQ(verdict.allowed, c.refusal.empty());
  EXPECT_EQ(verdict.reason, c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Granted, CompiledCheck, testing::Values(
    CallCase{"main", kStartPage, "app.version", {}, ""},
    CallCase{"main", "tavoro://localhost", "app.version", {}, ""},
    CallCase{"main", "tavoro://localhost/?view=summary#top", "app.name", {}, ""},
    CallCase{"main", "TAVORO://LocalHost/index.html", "app.version", {}, ""},
    CallCase{"main", kStartPage, "window.inner_size", {}, ""},
    CallCase{"main", kStartPage, "window.monitors", {}, ""},
    CallCase{"main", kStartPage, "window.toggle_maximize", {}, ""},
    CallCase{"main", kStartPage, "menu.set_icon", {}, ""},
    CallCase{"main", kStartPage, "resource.release", {}, ""},
    // An address argument means nothing to an operation without a scope.
    CallCase{"main", kStartPage, "app.version", "mailto:someone@example.com", ""}));

// Which check refused shows in the text. Operation and window names compare case-sensitively
// ("App.Version", "Main"). Ports, user info, longer hosts and other schemes fail the page check.
// The frame check is reported ahead of the page check: a foreign page framed inside is refused as
// a frame, not as a page. An ungranted operation is refused even when it brings an address.
INSTANTIATE_TEST_SUITE_P(OutsideTheGrants, CompiledCheck, testing::Values(
    CallCase{"main", kStartPage, "window.set_title", {}, "operation \"window.set_title\" is not granted"},
    CallCase{"main", kStartPage, "window.set_size", {}, "operation \"window.set_size\" is not granted"},
    CallCase{"main", kStartPage, "window.close", {}, "operation \"window.close\" is not granted"},
    CallCase{"main", kStartPage, "webview.create", {}, "operation \"webview.create\" is not granted"},
    CallCase{"main", kStartPage, "app.exit", {}, "operation \"app.exit\" is not granted"},
    CallCase{"main", kStartPage, "opener.open_path", "/etc/passwd", "operation \"opener.open_path\" is not granted"},
    CallCase{"main", kStartPage, "opener.reveal_in_folder", "/home", "operation \"opener.reveal_in_folder\" is not granted"},
    CallCase{"main", kStartPage, "", {}, "operation \"\" is not granted"},
    CallCase{"main", kStartPage, "App.Version", {}, "operation \"App.Version\" is not granted"},
    // Another window, or a page that the program did not serve.
    CallCase{"second", kStartPage, "app.version", {}, "operation \"app.version\" is not granted to window \"second\""},
    CallCase{"Main", kStartPage, "app.version", {}, "operation \"app.version\" is not granted to window \"Main\""},
    CallCase{"main", "https://example.com/", "app.version", {}, "operation \"app.version\" is not granted to page \"https://example.com/\""},
    CallCase{"main", "tavoro://localhost.example.com/", "app.version", {}, "operation \"app.version\" is not granted to page \"tavoro://localhost.example.com/\""},
    CallCase{"main", "tavoro://localhost:8080/", "app.version", {}, "operation \"app.version\" is not granted to page \"tavoro://localhost:8080/\""},
    CallCase{"main", "tavoro://user@localhost/", "app.version", {}, "operation \"app.version\" is not granted to page \"tavoro://user@localhost/\""},
    CallCase{"main", "http://localhost/", "app.version", {}, "operation \"app.version\" is not granted to page \"http://localhost/\""},
    CallCase{"main", "file:///index.html", "app.version", {}, "operation \"app.version\" is not granted to page \"file:///index.html\""},
    CallCase{"main", "", "app.version", {}, "operation \"app.version\" is not granted to page \"\""},
    CallCase{"main", "https://example.com/", "opener.open_url", "https://example.com/", "operation \"opener.open_url\" is not granted to page \"https://example.com/\""},
    CallCase{"other", kStartPage, "opener.open_url", "https://example.com/", "operation \"opener.open_url\" is not granted to window \"other\""},
    // The frame that sends the call counts, not what the window shows: a foreign page framed in
    // one of our documents, or even one of our own documents framed in the page, may not call.
    CallCase{"main", "http://127.0.0.1:8000/hostile.html", "opener.open_url", "https://example.com/", "operation \"opener.open_url\" is not granted to a frame inside the page", false},
    CallCase{"main", "data:text/html,<script>1</script>", "app.version", {}, "operation \"app.version\" is not granted to a frame inside the page", false},
    CallCase{"main", kStartPage, "app.version", {}, "operation \"app.version\" is not granted to a frame inside the page", false},
    CallCase{"main", "tavoro://localhost/LEEME.txt", "app.version", {}, "operation \"app.version\" is not granted to a frame inside the page", false},
    CallCase{"main", "data:text/html,x", "app.version", {}, "operation \"app.version\" is not granted to page \"data:text/html,x\""},
    CallCase{"main", "about:blank", "app.version", {}, "operation \"app.version\" is not granted to page \"about:blank\""},
    CallCase{"main", "blob:tavoro://localhost/0d5c", "app.version", {}, "operation \"app.version\" is not granted to page \"blob:tavoro://localhost/0d5c\""},
    CallCase{"main", "tavoro://localhost:0/", "app.version", {}, "operation \"app.version\" is not granted to page \"tavoro://localhost:0/\""},
    CallCase{"main", "tavoro://localhost@example.com/", "app.version", {}, "operation \"app.version\" is not granted to page \"tavoro://localhost@example.com/\""}));

INSTANTIATE_TEST_SUITE_P(OpenerScope, CompiledCheck, testing::Values(
    CallCase{"main", kStartPage, "opener.open_url", "https://example.com", ""},
    CallCase{"main", kStartPage, "opener.open_url", "http://example.com", ""},
    CallCase{"main", kStartPage, "opener.open_url", "https://example.com:8443/a/b?c=d&e=f#g", ""},
    CallCase{"main", kStartPage, "opener.open_url", "http://192.168.1.1:8080/", ""},
    CallCase{"main", kStartPage, "opener.open_url", "https://", ""},
    CallCase{"main", kStartPage, "opener.open_url", "mailto:someone@example.com", "address \"mailto:someone@example.com\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", "tel:+34600000000", "address \"tel:+34600000000\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", "ftp://example.com/file", "address \"ftp://example.com/file\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", "file:///etc/passwd", "address \"file:///etc/passwd\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", "/home/user/ledger.json", "address \"/home/user/ledger.json\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", " https://example.com", "address \" https://example.com\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", "https:/example.com", "address \"https:/example.com\" is outside the scope of operation \"opener.open_url\""},
    CallCase{"main", kStartPage, "opener.open_url", {}, "operation \"opener.open_url\" needs an address"}));

// A set of our own for the parts the compiled set leaves empty: denials, denied addresses,
// the global scope and patterns with "*".
constexpr std::array<std::string_view, 1> kSettingsWindows{"sett*"};
// `kDemo` below is built from these parts.
constexpr std::array<std::string_view, 1> kMainWindow{"main"};
constexpr std::array<tavoro::Grant, 1> kSettingsGrant{{{kSettingsWindows, {}, std::nullopt}}};
constexpr std::array<tavoro::Grant, 1> kMainGrant{{{kMainWindow, {}, std::nullopt}}};
constexpr std::array<tavoro::Grant, 1> kScopedGrant{{{kMainWindow, {}, 7u}}};
constexpr std::array<tavoro::OperationGrants, 3> kAllowed{{
    {"demo.open", kScopedGrant}, {"demo.read", kSettingsGrant}, {"demo.write", kMainGrant}}};
// "demo.write" is both granted to main and denied. The case below expects "is denied", so the
// denial wins over the grant.
constexpr std::array<tavoro::OperationGrants, 1> kDenied{{{"demo.write", kMainGrant}}};
constexpr std::array<std::string_view, 1> kScopeAllowed{"https://*.example.com/*"};
// Refuses part of what the allowed pattern admits; the refusal reads "is denied to operation"
// rather than "outside the scope".
constexpr std::array<std::string_view, 1> kScopeDenied{"https://private.example.com/*"};
constexpr std::array<tavoro::NumberedScope, 1> kScopes{{{7u, {kScopeAllowed, kScopeDenied}}}};
constexpr std::array<std::string_view, 1> kGlobalDenied{"*secret*"};
// The global scope allows nothing of its own and denies `kGlobalDenied`.
constexpr CapabilitySet kDemo{kAllowed, kDenied, kScopes, {{}, kGlobalDenied}};

// The pattern "sett*" matches both "settings" and "sett", so the star also matches no characters
// at all.
TEST(CapabilityCheck, AppliesDenialsScopesAndPatterns) {
  const struct {
    std::string_view window, operation;
    std::optional<std::string_view> address;
    std::string_view refusal;
  } cases[] = {
      {"settings", "demo.read", {}, ""},
      {"sett", "demo.read", {}, ""},
      {"main", "demo.read", {}, "operation \"demo.read\" is not granted to window \"main\""},
      {"main", "demo.write", {}, "operation \"demo.write\" is denied"},
      {"main", "demo.open", "https://www.example.com/a", ""},
      {"main", "demo.open", "https://example.com/a", "address \"https://example.com/a\" is outside the scope of operation \"demo.open\""},
      {"main", "demo.open", "https://private.example.com/a", "address \"https://private.example.com/a\" is denied to operation \"demo.open\""},
      {"main", "demo.open", "https://www.example.com/secret", "address \"https://www.example.com/secret\" is denied to operation \"demo.open\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::string(c.operation));
    // Every case calls from the main frame at the start page, so only window, operation and
    // address decide the verdict.
    const auto verdict = tavoro::check_call(kDemo, {c.window, true, kStartPage}, c.operation, c.address);
    EXPECT_EQ(verdict.allowed, c.refusal.empty());
    EXPECT_EQ(verdict.reason, c.refusal);
  }
}

// What the main window may show: the page origin and the page's own blob addresses, nothing else.
TEST(MainWindow, ShowsOnlyThePageOrigin) {
  const struct {
    std::string_view url;
    bool shown;
  } cases[] = {
      {"tavoro://localhost/index.html", true},
      {"tavoro://localhost/LEEME.txt", true},
      {"tavoro://localhost", true},
      {"blob:tavoro://localhost/6f1f3a52-9a4e-4e7f-8a0a-2d1b8f0e5c11", true},
      {"tavoro://localhost:8080/index.html", false},
      {"tavoro://localhost.example.com/", false},
      {"tavoro://other/index.html", false},
      {"http://127.0.0.1:8000/", false},
      {"https://localhost/", false},
      {"blob:https://example.com/6f1f3a52", false},
      {"blob:", false},
      {"data:text/html,<p>x</p>", false},
      {"about:blank", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(tavoro::may_show_in_main_window(c.url), c.shown);
  }
}

}  // namespace
