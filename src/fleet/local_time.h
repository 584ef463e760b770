#pragma once
// The wall-clock time of the journal, in the computer's own time zone. It reaches the journal
// through a time source, so that tests can fix it.

#include <ctime>
#include <functional>
#include <string>

namespace pelicon::fleet {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

using LocalTimeSource = std::function<LocalTime()>;

// A moment in the time zone the system is set to (TZ on Linux).
LocalTime LocalTimeOf(std::time_t moment);

// Now.
LocalTime CurrentLocalTime();

// "YYYY-MM-DD HH:MM:SS".
std::string FormatLocalTime(const LocalTime& time);

}  // namespace pelicon::fleet
