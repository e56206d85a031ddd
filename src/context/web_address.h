#pragma once
// The rule every address passes before the host hands it to the system's opener: whatever the
// page, a link or a hostile caller sends, only a plain web address leaves the program.
#include <optional>
#include <string>
#include <string_view>

namespace tavoro {

// The longest address handed to the opener, in bytes.
inline constexpr std::size_t kMaxWebAddressLength = 8 * 1024;

// The normalised form of an absolute http or https address with a non-empty host, or nothing.
// Refused: another scheme, an empty host, a user name or password, control characters, spaces or
// any byte outside printable ASCII (a web page's own address serialiser never leaves them), a
// backslash before the query (browsers read it as a slash), a bad port, and anything longer than
// kMaxWebAddressLength. Normalising writes the scheme and host in lower case, drops an empty or
// default port, makes an empty path "/" and percent-encodes what an address may not hold raw.
std::optional<std::string> normalised_web_address(std::string_view address);

}  // namespace tavoro
