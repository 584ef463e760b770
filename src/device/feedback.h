#pragma once
// What a device operation shows the user: the status line with its colour and size, tones and the
// error box. The window implements it; tests record it.

#include <cstdint>
#include <string>

namespace pelicon::device {

enum class StatusColor { kBlack, kRed };

class Feedback {
 public:
  virtual ~Feedback() = default;
  // Status line text (code page 1251).
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetStatusColor(StatusColor color) = 0;
  // The status line's font size in points (the not-configured outcome makes it 12).
  virtual void SetStatusPointSize(int points) = 0;
  // Blocks until the tone has sounded, or returns at once when there is no sound device.
  virtual void Tone(std::uint32_t hz, std::uint32_t ms) = 0;
  // A modal error message box (code page 1251 text).
  virtual void ErrorBox(const std::string& text) = 0;
};

}  // namespace pelicon::device
