#include "fleet/line_session.h"

#include <string>

#include "device/detection.h"

namespace pelicon::fleet {

void LineSession::Count(const JobOutcome& outcome) {
  if (outcome.Ok()) {
    ++done_;
  } else {
    ++failed_;
  }
  // A tracker that has taken the settings (even one whose check failed) waits to be unplugged;
  // one that failed before is tried again when it is plugged in again.
  if (outcome.result == JobResult::kDone || outcome.result == JobResult::kCheckFailed) {
    last_written_ = outcome.serial;
  }
  again_ = false;
}

text::Cp1251String LineModeMessage(const JobOutcome& outcome, bool verified) {
  const text::Cp1251String serial = device::SerialCaption(outcome.serial);
  if (outcome.Ok()) {
    return text::Cp1251("Готово: прибор ") + serial +
           text::Cp1251(verified ? " настроен и проверен. Отключите его"
                                 : " настроен. Отключите его");
  }
  return text::Cp1251("Ошибка: прибор ") + serial + text::Cp1251(": ") + outcome.why;
}

LineTone ToneAfter(const JobOutcome& outcome) {
  return outcome.Ok() ? LineTone{1000, 150} : LineTone{400, 600};
}

text::Cp1251String CounterText(const LineSession& session) {
  return text::Cp1251("Готово: " + std::to_string(session.done()) +
                      ", ошибок: " + std::to_string(session.failed()));
}

}  // namespace pelicon::fleet
