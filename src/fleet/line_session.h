#pragma once
// Line mode's part that is no window's: the count of trackers done and failed since it was switched
// on, the rule that the tracker just configured is not configured again when it is plugged in again
// (unless the technician asks), and what the status line says and the tone sounds after each job.

#include <cstdint>

#include "fleet/fleet_job.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

class LineSession {
 public:
  // Whether a tracker just detected is to be configured: not the one whose settings were written
  // last, unless the technician asked for it again.
  bool ShouldConfigure(std::int32_t serial) const { return again_ || serial != last_written_; }
  // The next detection of the last tracker configures it again.
  void ConfigureAgain() { again_ = true; }

  // Counts a job's outcome.
  void Count(const JobOutcome& outcome);

  int done() const { return done_; }
  int failed() const { return failed_; }

 private:
  std::int32_t last_written_ = 0;
  bool again_ = false;
  int done_ = 0;
  int failed_ = 0;
};

// "Готово: прибор 00042 настроен и проверен. Отключите его", or "Ошибка: прибор 00042: " and why.
text::Cp1251String LineModeMessage(const JobOutcome& outcome, bool verified);

struct LineTone {
  std::uint32_t hz;
  std::uint32_t ms;
};
// A short high tone when the tracker is done, a long low one when it failed.
LineTone ToneAfter(const JobOutcome& outcome);

// "Готово: 12, ошибок: 1".
text::Cp1251String CounterText(const LineSession& session);

}  // namespace pelicon::fleet
