// The journal's time is the computer's local time.

#include "fleet/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/environment.h"

namespace pelicon::fleet {
namespace {

// Sets the time zone for one test (a POSIX zone, which needs no zone database).
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* saved = std::getenv("TZ")) saved_ = saved;
    test_support::SetEnvironment("TZ", zone);
    Reread();
  }
  ~TimeZone() {
    test_support::SetEnvironment("TZ", saved_ ? saved_->c_str() : nullptr);
    Reread();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  static void Reread() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
  }

  std::optional<std::string> saved_;
};

TEST(LocalTimeTest, IsTheMomentInTheSystemsTimeZone) {
  constexpr std::time_t kMoment = 1700000000;  // 2023-11-14 22:13:20 UTC
  const struct {
    const char* zone;
    const char* shown;
  } cases[] = {
      {"UTC0", "2023-11-14 22:13:20"},
      {"MSK-3", "2023-11-15 01:13:20"},
      {"EST5", "2023-11-14 17:13:20"},
  };
  for (const auto& c : cases) {
    const TimeZone zone(c.zone);
    EXPECT_EQ(FormatLocalTime(LocalTimeOf(kMoment)), c.shown) << c.zone;
  }
  EXPECT_EQ(FormatLocalTime({2024, 1, 2, 3, 4, 5}), "2024-01-02 03:04:05");
}

}  // namespace
}  // namespace pelicon::fleet
