/*
 * Checks and normalises an absolute http or https address. The whole address is first screened for
 * length and printable ASCII, then split into scheme, authority and tail. The authority is split
 * again into host and port, each with its own rule. The result is rebuilt from the lower-cased
 * scheme and host, the kept port, and the tail with unsafe characters escaped. Any failed rule
 * returns nothing, never a partial address.
 */
#include "web_address.h"

#include <algorithm>
#include <cctype>

namespace tavoro {
namespace {

// Space (0x20), DEL (0x7F) and every byte at or above 0x80 fail, whether char is signed or not.
bool is_printable_ascii(char c) { return c > 0x20 && c < 0x7f; }

std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

bool is_host_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool is_ipv6_character(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// A registered name or a bracketed IPv6 literal; nothing that a browser would decode first.
bool is_valid_host(std::string_view host) {
  if (host.empty()) return false;
  // A bracketed literal needs at least one character between the brackets. A name made only of
  // dots, such as "..", is refused.
  if (host.front() == '[')
    return host.size() > 2 && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1, is_ipv6_character);
  return std::all_of(host.begin(), host.end(), is_host_character) &&
         host.find_first_not_of('.') != std::string_view::npos;
}

// The port without its colon: empty, or up to 65535. Gives the port to keep ("" for none).
std::optional<std::string> checked_port(std::string_view port, std::string_view scheme) {
  if (port.empty()) return std::string();
  // Five digits at most keeps stoul in range, and the all-digit check means it cannot throw.
  // "00080" still reads as 80 and is dropped for http, while "08080" is kept as "8080".
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned long number = std::stoul(std::string(port));
  if (number > 65535) return std::nullopt;
  const unsigned long default_port = scheme == "https" ? 443 : 80;
  return number == default_port ? std::string() : std::to_string(number);
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Path, query and fragment with every character that may not stand raw in an address
// percent-encoded; a "%" that starts no escape is encoded as well.
std::string encoded_rest(std::string_view rest) {
  static constexpr std::string_view kRaw = "-._~:/?#[]@!$&'()*+,;=";
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    // An escape needs two hex digits after the %, so "%zz" becomes "%25zz" while "%2F" stays as it
    // is.
    const bool escape = c == '%' && i + 2 < rest.size() && is_hex(rest[i + 1]) && is_hex(rest[i + 2]);
    if (std::isalnum(static_cast<unsigned char>(c)) || kRaw.find(c) != std::string_view::npos || escape) {
      out += c;
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      out += '%';
      // Each escaped byte is written as two upper-case hex digits: '|' (0x7C) gives "%7C".
      out += kDigits[static_cast<unsigned char>(c) >> 4];
      out += kDigits[static_cast<unsigned char>(c) & 0xf];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> normalised_web_address(std::string_view address) {
  if (address.size() > kMaxWebAddressLength) return std::nullopt;
  if (!std::all_of(address.begin(), address.end(), is_printable_ascii)) return std::nullopt;

  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string scheme = lower(address.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  // The authority ends at the first /, ? or #, or runs to the end of the address.
  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authority_end);
  std::string_view tail = rest.substr(authority_end);
  // An '@' would bring in a user name; a backslash anywhere in the authority is refused too.
  if (authority.find_first_of("@\\") != std::string_view::npos) return std::nullopt;

  // The port follows the last colon, unless that colon is inside an IPv6 literal.
  std::string_view host = authority;
  std::string_view port;
  // In "[::1]:8080" the last colon has no ']' after it, so it splits off the port. In "[::1]" a
  // ']' follows that colon, so the whole authority is the host.
  if (const std::size_t port_colon = authority.rfind(':');
      port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  if (!is_valid_host(host)) return std::nullopt;
  const std::optional<std::string> kept_port = checked_port(port, scheme);
  if (!kept_port) return std::nullopt;

  const std::string_view path = tail.substr(0, std::min(tail.find_first_of("?#"), tail.size()));
  // Backslashes after the query starts are allowed; encoded_rest percent-encodes them.
  if (path.find('\\') != std::string_view::npos) return std::nullopt;

  std::string normalised = scheme + "://" + lower(host);
  if (!kept_port->empty()) normalised += ":" + *kept_port;
  if (!tail.starts_with('/')) normalised += '/';
  normalised += encoded_rest(tail);
  return normalised;
}

}  // namespace tavoro
