#include "cli/progress.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "cli/text_width.h"

namespace pelicon::cli {
namespace {

// A line longer than a narrow terminal's width would wrap, and could not be drawn over.
constexpr std::size_t kWidestLine = 79;

// One line per tracker, in the order they first report. While there is one, it is drawn over with
// a carriage return; once several work at the same time, their lines stand one under another and
// the whole block is drawn again with the terminal's cursor movements. Trackers report from threads
// of their own.
class TerminalProgress final : public Progress {
 public:
  TerminalProgress(std::ostream& terminal, const Catalog& tr) : terminal_(terminal), tr_(tr) {}
  ~TerminalProgress() override { Finish(); }

  void Show(const ProgressReport& report) override {
    const std::lock_guard lock(mutex_);
    const std::string line = CutToWidth(ProgressLine(report, tr_), kWidestLine);
    auto shown = std::ranges::find(lines_, report.tracker, &TrackerLine::tracker);
    if (shown == lines_.end()) {
      lines_.push_back({report.tracker, line});
    } else {
      shown->line = line;
    }
    if (lines_.size() == 1) {
      DrawOver(line);
    } else {
      DrawBlock();
    }
    terminal_.flush();
  }

  void Finish() override {
    const std::lock_guard lock(mutex_);
    if (drawn_lines_ > 1) {
      terminal_ << '\r' << Up(drawn_lines_ - 1) << "\x1b[J";
    } else if (shown_width_ > 0) {
      terminal_ << '\r' << std::string(shown_width_, ' ') << '\r';
    }
    terminal_.flush();
    lines_.clear();
    drawn_lines_ = 0;
    shown_width_ = 0;
  }

 private:
  struct TrackerLine {
    std::string tracker;
    std::string line;
  };

  static std::string Up(std::size_t lines) {
    return lines == 0 ? std::string() : "\x1b[" + std::to_string(lines) + "A";
  }

  // The one line, blanks covering the end of a longer one before it.
  void DrawOver(const std::string& line) {
    const std::size_t width = TextWidth(line);
    terminal_ << '\r' << line;
    if (width < shown_width_) terminal_ << std::string(shown_width_ - width, ' ');
    shown_width_ = width;
    drawn_lines_ = 1;
  }

  // Every line again, from the first; the cursor stays at the end of the last.
  void DrawBlock() {
    terminal_ << '\r' << Up(drawn_lines_ > 0 ? drawn_lines_ - 1 : 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      terminal_ << lines_[i].line << "\x1b[K" << (i + 1 < lines_.size() ? "\n" : "");
    }
    drawn_lines_ = lines_.size();
  }

  std::ostream& terminal_;
  const Catalog& tr_;
  std::mutex mutex_;
  std::vector<TrackerLine> lines_;
  std::size_t drawn_lines_ = 0;  // on the terminal now
  std::size_t shown_width_ = 0;  // of the one line drawn last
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
