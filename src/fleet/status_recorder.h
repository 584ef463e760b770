#pragma once
// Feedback that remembers the words an operation ended with, and passes everything on to the
// user's feedback, or to nobody (a quiet operation, such as the read of a check).

#include "device/feedback.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

class StatusRecorder final : public device::Feedback {
 public:
  // `forward` null: nothing reaches the user.
  explicit StatusRecorder(device::Feedback* forward = nullptr) : forward_(forward) {}

  // The last status text, or the text of an error box shown after it.
  const text::Cp1251String& last_words() const { return last_words_; }

  void SetStatus(const text::Cp1251String& text) override {
    last_words_ = text;
    if (forward_) forward_->SetStatus(text);
  }
  void SetStatusColor(device::StatusColor color) override {
    if (forward_) forward_->SetStatusColor(color);
  }
  void SetStatusPointSize(int points) override {
    if (forward_) forward_->SetStatusPointSize(points);
  }
  void Tone(std::uint32_t hz, std::uint32_t ms) override {
    if (forward_) forward_->Tone(hz, ms);
  }
  void ErrorBox(const text::Cp1251String& text) override {
    last_words_ = text;
    if (forward_) forward_->ErrorBox(text);
  }
  void SetProgress(const device::Progress& progress) override {
    if (forward_) forward_->SetProgress(progress);
  }

 private:
  device::Feedback* forward_;
  text::Cp1251String last_words_;
};

}  // namespace pelicon::fleet
