#pragma once
// Feedback of a device operation that shows nothing, for benchmarks.

#include "device/feedback.h"

namespace pelicon::bench {

class QuietFeedback final : public device::Feedback {
 public:
  void SetStatus(const text::Cp1251String&) override {}
  void SetStatusColor(device::StatusColor) override {}
  void SetStatusPointSize(int) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
  void ErrorBox(const text::Cp1251String&) override {}
};

}  // namespace pelicon::bench
