#pragma once
// Which host operations a page may call. The tables are resolved when the program is built; the
// shell asks `check_call` before it runs any page-to-host call.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavoro {

// The two operations the page actually calls.
namespace operations {
inline constexpr std::string_view app_version = "app.version";
inline constexpr std::string_view open_url = "opener.open_url";
}  // namespace operations

// A grant holds for local pages only (pages served from the embedded documents), called from a
// window whose label matches one of `window_patterns` or a web view matching `webview_patterns`.
struct Grant {
  std::span<const std::string_view> window_patterns;  // "*" matches any run of characters
  std::span<const std::string_view> webview_patterns;
  std::optional<std::uint32_t> scope;  // number of an entry of the scope table
};

struct OperationGrants {
  std::string_view operation;
  std::span<const Grant> grants;
};

// Addresses an operation with a scope may receive: at least one allowed pattern and no denied one.
struct Scope {
  std::span<const std::string_view> allowed_urls;
  std::span<const std::string_view> denied_urls;
};

struct NumberedScope {
  std::uint32_t number;
  Scope scope;
};

struct CapabilitySet {
  std::span<const OperationGrants> allowed;  // sorted by operation
  std::span<const OperationGrants> denied;   // sorted by operation; refuses even where granted
  std::span<const NumberedScope> scopes;
  Scope global_scope;
};

// The resolved set compiled into this executable.
const CapabilitySet& compiled_capability_set();

struct Verdict {
  bool allowed;
  std::string reason;  // empty when allowed; a lower-case sentence naming what was refused
};

// Who makes a page-to-host call. A call is judged by the frame that sent it, never by what the
// window shows: only the main frame of a document of the page origin may call.
struct Caller {
  std::string_view window_label;  // the calling window; its one web view carries the same label
  bool main_frame;                // false for a call from a frame inside the document
  std::string_view document_url;  // the address of the calling frame's own document
};

// `address` is the address argument of an operation with a scope (the URL opener); an operation
// with a scope refuses a call without one.
Verdict check_call(const CapabilitySet& capabilities, const Caller& caller, std::string_view operation,
                   std::optional<std::string_view> address = std::nullopt);

// True for addresses of the page origin, tavoro://localhost: scheme, host and port exactly.
bool is_local_page(std::string_view page_url);

// True for what the main window may show: documents of the page origin, and the page's own blob
// addresses (a file the page saves arrives as a navigation to one).
bool may_show_in_main_window(std::string_view url);

}  // namespace tavoro
