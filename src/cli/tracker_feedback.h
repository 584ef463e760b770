#pragma once
// What the device library shows while it works on one tracker, turned to the command line's
// terms: status texts feed the tracker's progress line, the last failure is kept for its error
// line, and tones are not sounded.

#include <cstdint>
#include <string>

#include "cli/catalog.h"
#include "cli/progress.h"
#include "device/feedback.h"

namespace pelicon::cli {

class TrackerFeedback final : public device::Feedback {
 public:
  TrackerFeedback(Progress& progress, const Catalog& tr, std::string tracker);

  // A new run of the operation (detection's reads): what the last one showed is forgotten.
  void StartRun(Count run);

  void SetStatus(const text::Cp1251String& text) override;
  void SetStatusColor(device::StatusColor color) override { color_ = color; }
  void SetStatusPointSize(int) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
  void ErrorBox(const text::Cp1251String& text) override;
  void SetProgress(const device::Progress& progress) override;

  // The last text shown in red, or in an error box (UTF-8); empty when there was none.
  const std::string& LastFailure() const { return last_failure_; }

 private:
  Progress& progress_;
  const Catalog& tr_;
  ProgressReport report_;
  device::StatusColor color_ = device::StatusColor::kBlack;
  std::string last_failure_;
};

}  // namespace pelicon::cli
