#include "cli/progress.h"

#include "cli/text_width.h"

namespace pelicon::cli {
namespace {

// A line longer than a narrow terminal's width would wrap, and could not be drawn over.
constexpr std::size_t kWidestLine = 79;

class TerminalProgress final : public Progress {
 public:
  TerminalProgress(std::ostream& terminal, const Catalog& tr) : terminal_(terminal), tr_(tr) {}
  ~TerminalProgress() override { Finish(); }

  void Show(const ProgressReport& report) override {
    const std::string line = CutToWidth(ProgressLine(report, tr_), kWidestLine);
    const std::size_t width = TextWidth(line);
    terminal_ << '\r' << line;
    if (width < shown_width_) terminal_ << std::string(shown_width_ - width, ' ');
    terminal_.flush();
    shown_width_ = width;
  }

  void Finish() override {
    if (shown_width_ == 0) return;
    terminal_ << '\r' << std::string(shown_width_, ' ') << '\r';
    terminal_.flush();
    shown_width_ = 0;
  }

 private:
  std::ostream& terminal_;
  const Catalog& tr_;
  std::size_t shown_width_ = 0;  // of the line drawn last
};

class NoProgress final : public Progress {
 public:
  void Show(const ProgressReport&) override {}
  void Finish() override {}
};

std::string Numbers(const Catalog& tr, Msg message, const Count& count) {
  return tr(message, {std::to_string(count.n), std::to_string(count.of)});
}

}  // namespace

std::string ProgressLine(const ProgressReport& report, const Catalog& tr) {
  std::string parts;
  const auto add = [&](const std::string& part) {
    if (!parts.empty()) parts += ", ";
    parts += part;
  };
  if (report.run && report.run->n > 1) add(Numbers(tr, Msg::kProgressRun, *report.run));
  if (report.step) add(Numbers(tr, Msg::kProgressStep, *report.step));
  if (report.attempt && report.attempt->n > 1) {
    add(Numbers(tr, Msg::kProgressAttempt, *report.attempt));
  }
  std::string line = report.tracker;
  if (!parts.empty()) line += ": " + parts;
  if (!report.status.empty()) line += ": " + report.status;
  return line;
}

std::unique_ptr<Progress> MakeProgress(bool shown, std::ostream& terminal, const Catalog& tr) {
  if (!shown) return std::make_unique<NoProgress>();
  return std::make_unique<TerminalProgress>(terminal, tr);
}

}  // namespace pelicon::cli
