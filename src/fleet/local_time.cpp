/*
 * Turns a moment into the journal's wall-clock time in the system time zone, and formats it.
 */
#include "fleet/local_time.h"

#include <cstdio>

namespace pelicon::fleet {

LocalTime LocalTimeOf(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &moment);
#else
  localtime_r(&moment, &parts);
#endif
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted; for example tm_mon 0 becomes
  // month 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

LocalTime CurrentLocalTime() { return LocalTimeOf(std::time(nullptr)); }

std::string FormatLocalTime(const LocalTime& time) {
  char text[96];  // room for any six numbers
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year,
                                   time.month, time.day, time.hour, time.minute, time.second);
  // snprintf returns a negative length on failure, and the result is then an empty string.
  return length > 0 ? std::string(text) : std::string();
}

}  // namespace pelicon::fleet
