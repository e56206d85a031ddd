/*
 * Decides whether a page-to-host call may run. check_call finds the operation's grants in the
 * sorted allowed table by binary search. It refuses calls from inner frames and from documents
 * outside the page origin, and keeps the grants whose window or web view patterns match the
 * caller's label. A matching entry of the denied table then overrules them. Grants that name a
 * scope collect those scopes, and check_address requires the address to match an allowed pattern
 * of one of them, or of the global scope, and no denied pattern of any.
 */
#include "capabilities.h"

#include "origin.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tavoro {
namespace {

// "*" stands for any run of characters, every other character for itself.
bool matches_pattern(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  // star remembers the last "*" seen and resume the text position it was tried from; on a mismatch
  // the star swallows one more character and matching restarts after it. Example: "a*c" on "abxc":
  // "a" matches, the star first takes nothing, "c" fails on "b" and then on "x" as resume
  // advances, then matches the final "c".
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over when the text ends match the empty rest, so "ab*" accepts "ab"; any other
  // leftover pattern character fails.
  return p == pattern.size();
}

bool matches_any(std::span<const std::string_view> patterns, std::string_view text) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](std::string_view pattern) { return matches_pattern(pattern, text); });
}

std::span<const Grant> grants_of(std::span<const OperationGrants> table, std::string_view operation) {
  // lower_bound relies on the table being sorted by operation; a missing operation yields an empty
  // span, which check_call reports as not granted.
  const auto found = std::lower_bound(
      table.begin(), table.end(), operation,
      [](const OperationGrants& entry, std::string_view key) { return entry.operation < key; });
  if (found == table.end() || found->operation != operation) return {};
  return found->grants;
}

bool applies(const Grant& grant, std::string_view window_label) {
  return matches_any(grant.window_patterns, window_label) ||
         matches_any(grant.webview_patterns, window_label);
}

// Linear search in which the first entry with the number wins; null makes check_call refuse the
// call.
const Scope* find_scope(const CapabilitySet& capabilities, std::uint32_t number) {
  for (const NumberedScope& entry : capabilities.scopes)
    if (entry.number == number) return &entry.scope;
  return nullptr;
}

Verdict refuse(std::string reason) { return {false, std::move(reason)}; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The address must match an allowed entry of one of the scopes (or of the global scope) and
// no denied entry of any of them.
Verdict check_address(const CapabilitySet& capabilities, const std::vector<const Scope*>& scopes,
                      std::string_view operation, std::optional<std::string_view> address) {
  if (!address) return refuse("operation " + quoted(operation) + " needs an address");
  // The global scope is consulted along with the granted ones, so its denied patterns refuse an
  // address for every scoped operation and its allowed patterns admit one.
  std::vector<const Scope*> all = scopes;
  all.push_back(&capabilities.global_scope);
  bool allowed = false;
  for (const Scope* scope : all) {
    // A denial in any scope wins even when an earlier scope already allowed the address, because
    // the loop returns at the first denied match.
    if (matches_any(scope->denied_urls, *address))
      return refuse("address " + quoted(*address) + " is denied to operation " + quoted(operation));
    allowed = allowed || matches_any(scope->allowed_urls, *address);
  }
  if (!allowed)
    return refuse("address " + quoted(*address) + " is outside the scope of operation " +
                  quoted(operation));
  return {true, {}};
}

}  // namespace

bool is_local_page(std::string_view page_url) {
  const std::string_view origin = kPageOrigin;
  if (page_url.size() < origin.size()) return false;
  const bool same_origin =
      std::equal(origin.begin(), origin.end(), page_url.begin(), [](char expected, char given) {
        return expected == std::tolower(static_cast<unsigned char>(given));
      });
  if (!same_origin) return false;
  // The origin must end here: "tavoro://localhost.example/" or "tavoro://localhost:8080/" is another one.
  return page_url.size() == origin.size() ||
         std::string_view("/?#").find(page_url[origin.size()]) != std::string_view::npos;
}

bool may_show_in_main_window(std::string_view url) {
  constexpr std::string_view blob = "blob:";
  // One "blob:" prefix is removed, matched case-sensitively.
  if (url.starts_with(blob)) url.remove_prefix(blob.size());
  return is_local_page(url);
}

Verdict check_call(const CapabilitySet& capabilities, const Caller& caller, std::string_view operation,
                   std::optional<std::string_view> address) {
  const std::string_view window_label = caller.window_label;
  const std::span<const Grant> grants = grants_of(capabilities.allowed, operation);
  if (grants.empty()) return refuse("operation " + quoted(operation) + " is not granted");
  // A frame inside one of our documents may hold a page of any origin: no frame but the main one calls.
  if (!caller.main_frame)
    return refuse("operation " + quoted(operation) + " is not granted to a frame inside the page");
  // This runs after the grant lookup, so an ungranted operation is reported as ungranted even from
  // a foreign page.
  if (!is_local_page(caller.document_url))
    return refuse("operation " + quoted(operation) + " is not granted to page " + quoted(caller.document_url));

  std::vector<const Scope*> scopes;
  // A matching grant without a scope still counts as granted, which is why this flag is kept apart
  // from the scope list.
  bool any_applies = false;
  for (const Grant& grant : grants) {
    if (!applies(grant, window_label)) continue;
    any_applies = true;
    if (grant.scope) {
      const Scope* scope = find_scope(capabilities, *grant.scope);
      // A grant naming a scope number absent from the table refuses the whole call rather than
      // dropping that scope.
      if (!scope) return refuse("operation " + quoted(operation) + " names a missing scope");
      scopes.push_back(scope);
    }
  }
  if (!any_applies)
    return refuse("operation " + quoted(operation) + " is not granted to window " +
                  quoted(window_label));

  // A matching denial refuses even when some grant applied.
  for (const Grant& denial : grants_of(capabilities.denied, operation))
    if (applies(denial, window_label)) return refuse("operation " + quoted(operation) + " is denied");

  // When no applying grant had a scope, any address given is ignored.
  if (scopes.empty()) return {true, {}};
  return check_address(capabilities, scopes, operation, address);
}

}  // namespace tavoro
