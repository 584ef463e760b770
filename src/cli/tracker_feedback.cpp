/*
 * Implements device::Feedback for one tracker. It keeps a single ProgressReport and hands it to
 * Progress after each new run, status or progress step. The last color set is remembered, so a
 * status shown in red becomes the last failure. An error box sets the last failure without showing
 * anything.
 */
#include "cli/tracker_feedback.h"

#include <utility>

#include "device/exchange.h"

namespace pelicon::cli {

TrackerFeedback::TrackerFeedback(Progress& progress, const Catalog& tr, std::string tracker)
    : progress_(progress), tr_(tr) {
  report_.tracker = std::move(tracker);
}

void TrackerFeedback::StartRun(Count run) {
  report_.run = run;
  report_.step.reset();
  report_.attempt.reset();
  report_.status.clear();
  color_ = device::StatusColor::kBlack;
  last_failure_.clear();
  progress_.Show(report_);
}

void TrackerFeedback::SetStatus(const text::Cp1251String& text) {
  report_.status = tr_(text);
  // The color used is the one set before this text. SetStatusColor must therefore come first for a
  // red text to count as a failure.
  if (color_ == device::StatusColor::kRed) last_failure_ = report_.status;
  progress_.Show(report_);
}

void TrackerFeedback::SetProgress(const device::Progress& progress) {
  // While a read waits for the version, how many steps it takes is not known yet: no step then.
  report_.step = progress.steps > 0 ? std::optional<Count>(Count{static_cast<std::uint32_t>(progress.step),
                                                                 static_cast<std::uint32_t>(progress.steps)})
                                    : std::nullopt;
  // The attempt is shown as a count out of device::kMaxAttempts.
  report_.attempt = Count{static_cast<std::uint32_t>(progress.attempt),
                          static_cast<std::uint32_t>(device::kMaxAttempts)};
  progress_.Show(report_);
}

void TrackerFeedback::ErrorBox(const text::Cp1251String& text) { last_failure_ = tr_(text); }

}  // namespace pelicon::cli
