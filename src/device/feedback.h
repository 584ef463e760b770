#pragma once
// What a device operation shows the user: the status line with its colour and size, tones and the
// error box. The window implements it; tests record it.

#include <cstdint>

#include "text/cp1251.h"

namespace pelicon::device {

enum class StatusColor { kBlack, kRed };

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
};

// A failure: the status line turns red and shows `text`.
inline void ShowRed(Feedback& feedback, const text::Cp1251String& text) {
  feedback.SetStatusColor(StatusColor::kRed);
  feedback.SetStatus(text);
}

}  // namespace pelicon::device
