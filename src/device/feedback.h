#pragma once
// What a device operation shows the user: the status line with its colour and size, how far the
// operation has got, tones and the error box. The window implements it; tests record it.

#include <cstdint>
#include <functional>

#include "text/cp1251.h"

namespace pelicon::device {

enum class StatusColor { kBlack, kRed };

// How far an operation has got: step `step` of `steps` (0: not known yet, as while a read waits
// for the firmware version that decides its steps), attempt `attempt` of the step's ten.
struct Progress {
  int step = 0;
  int steps = 0;
  int attempt = 1;
  bool operator==(const Progress&) const = default;
};

class Feedback {
 public:
  virtual ~Feedback() = default;
  // Status line text.
  virtual void SetStatus(const text::Cp1251String& text) = 0;
  virtual void SetStatusColor(StatusColor color) = 0;
  // The status line's font size in points (the not-configured outcome makes it 12).
  virtual void SetStatusPointSize(int points) = 0;
  // Blocks until the tone has sounded, or returns at once when there is no sound device.
  virtual void Tone(std::uint32_t hz, std::uint32_t ms) = 0;
  // A modal error message box.
  virtual void ErrorBox(const text::Cp1251String& text) = 0;
  // Told before every attempt of a step; it never changes the status line's text.
  virtual void SetProgress(const Progress& progress) { (void)progress; }
};

// Tells `feedback` of each attempt of step `step` of `steps` (for StepRequest::on_attempt).
inline std::function<void(int)> ReportAttempts(Feedback& feedback, int step, int steps) {
  return [&feedback, step, steps](int attempt) {
    feedback.SetProgress({.step = step, .steps = steps, .attempt = attempt});
  };
}

// A failure: the status line turns red and shows `text`.
inline void ShowRed(Feedback& feedback, const text::Cp1251String& text) {
  feedback.SetStatusColor(StatusColor::kRed);
  feedback.SetStatus(text);
}

}  // namespace pelicon::device
