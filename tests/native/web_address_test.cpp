#include "context/web_address.h"

#include <gtest/gtest.h>

#include "context/open_pacing.h"

namespace {

using namespace std::string_literals;

struct AddressCase {
  std::string address;
  std::optional<std::string> opened;  // what the opener receives; nothing when refused
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << testing::PrintToString(c.address); }

class WebAddressRule : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressRule, OpensOnlySoundWebAddressesInNormalisedForm) {
  EXPECT_EQ(tavoro::normalised_web_address(GetParam().address), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Admitted, WebAddressRule, testing::Values(
    AddressCase{"https://example.com", "https://example.com/"},
    AddressCase{"http://example.com/", "http://example.com/"},
    AddressCase{"https://example.com:8443/a/b?c=d&e=f#g", "https://example.com:8443/a/b?c=d&e=f#g"},
    AddressCase{"http://192.168.1.1:8080/", "http://192.168.1.1:8080/"},
    AddressCase{"HTTPS://WWW.Example.COM/Path/File", "https://www.example.com/Path/File"},
    AddressCase{"https://example.com:443/", "https://example.com/"},
    AddressCase{"http://example.com:80/x", "http://example.com/x"},
    AddressCase{"http://example.com:443/", "http://example.com:443/"},
    AddressCase{"https://example.com:/", "https://example.com/"},
    AddressCase{"https://example.com?q=1", "https://example.com/?q=1"},
    AddressCase{"https://example.com#top", "https://example.com/#top"},
    AddressCase{"http://[::1]:8080/", "http://[::1]:8080/"},
    AddressCase{"https://xn--espaa-rta.example/", "https://xn--espaa-rta.example/"},
    AddressCase{"https://example.com/a%20b?x=%C3%B1", "https://example.com/a%20b?x=%C3%B1"},
    // What may not stand raw in an address is encoded; a "%" that starts no escape too.
    AddressCase{"https://example.com/a|b?c={d}^\"<e>`", "https://example.com/a%7Cb?c=%7Bd%7D%5E%22%3Ce%3E%60"},
    AddressCase{"https://example.com/100%", "https://example.com/100%25"},
    AddressCase{"https://example.com/?path=a\\b", "https://example.com/?path=a%5Cb"},
    AddressCase{"https://example.com/" + std::string(tavoro::kMaxWebAddressLength - 20, 'a'),
                "https://example.com/" + std::string(tavoro::kMaxWebAddressLength - 20, 'a')}));

INSTANTIATE_TEST_SUITE_P(Refused, WebAddressRule, testing::Values(
    AddressCase{"http://", std::nullopt},
    AddressCase{"https://", std::nullopt},
    AddressCase{"http:///etc/passwd", std::nullopt},
    AddressCase{"http://user:pass@example.com/", std::nullopt},
    AddressCase{"https://user@example.com/", std::nullopt},
    AddressCase{"https://@example.com/", std::nullopt},
    AddressCase{"https://example.com/a\nb", std::nullopt},
    AddressCase{"https://example.com/a\rb", std::nullopt},
    AddressCase{"https://example.com/\r\nSet-Cookie: x", std::nullopt},
    AddressCase{"https://example.com/a b", std::nullopt},
    AddressCase{" https://example.com/", std::nullopt},
    AddressCase{"https://example.com/\t", std::nullopt},
    AddressCase{"https://example.com/\x7f", std::nullopt},
    AddressCase{"https://example.com/a\0b"s, std::nullopt},
    AddressCase{"https://ejemplo.es/año", std::nullopt},
    AddressCase{"https://example.com/" + std::string(tavoro::kMaxWebAddressLength, 'a'), std::nullopt},
    AddressCase{"https://example.com/" + std::string(2 * 1024 * 1024, 'a'), std::nullopt},
    AddressCase{"mailto:someone@example.com", std::nullopt},
    AddressCase{"tel:+34600000000", std::nullopt},
    AddressCase{"ftp://example.com/file", std::nullopt},
    AddressCase{"file:///etc/passwd", std::nullopt},
    AddressCase{"javascript:alert(1)", std::nullopt},
    AddressCase{"/home/user/ledger.json", std::nullopt},
    AddressCase{"https:/example.com", std::nullopt},
    AddressCase{"https:example.com", std::nullopt},
    AddressCase{"httpx://example.com", std::nullopt},
    AddressCase{"", std::nullopt},
    AddressCase{"https://exa%6dple.com/", std::nullopt},
    AddressCase{"https://exa<mple.com/", std::nullopt},
    AddressCase{"https://example.com\\@evil.example/", std::nullopt},
    AddressCase{"https://example.com\\evil", std::nullopt},
    AddressCase{"https://example.com/a\\b", std::nullopt},
    AddressCase{"https://example.com:65536/", std::nullopt},
    AddressCase{"https://example.com:8o/", std::nullopt},
    AddressCase{"https://example.com:-1/", std::nullopt},
    AddressCase{"https://:443/", std::nullopt},
    AddressCase{"https://.../", std::nullopt},
    AddressCase{"http://[]/", std::nullopt},
    AddressCase{"http://[::1/", std::nullopt},
    AddressCase{"http://[::1]x/", std::nullopt}));

TEST(OpenPacing, AdmitsOneOpenPerSecond) {
  using namespace std::chrono_literals;
  const tavoro::OpenPacing::Clock::time_point start{};
  tavoro::OpenPacing pacing;
  const struct {
    std::chrono::milliseconds at;
    bool admitted;
  } calls[] = {
      {0ms, true}, {1ms, false}, {500ms, false}, {999ms, false},
      // A refused call does not start the interval again.
      {1000ms, true}, {1999ms, false}, {2000ms, true},
      // Clicks a person makes a few seconds apart all pass.
      {5000ms, true}, {7300ms, true},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.at.count());
    EXPECT_EQ(pacing.admit(start + call.at), call.admitted);
  }
}

}  // namespace
