#pragma once
// How often the host hands an address to the system's opener: a page that calls in a loop would
// otherwise start one browser process per call. One open per interval; a person's clicks on a
// link come far apart.
#include <chrono>
#include <optional>

namespace tavoro {

class OpenPacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kInterval = std::chrono::seconds(1);

  // True, and the interval starts again, when no open was admitted within the interval before `now`.
  bool admit(Clock::time_point now) {
    if (last_ && now - *last_ < kInterval) return false;
    last_ = now;
    return true;
  }

 private:
  std::optional<Clock::time_point> last_;
};

}  // namespace tavoro
