#pragma once
// The status line: a label of fixed size whose message is always shown whole. When the text does
// not fit in its lines, the lines close up to the font's own height, as the bitmap fonts of the
// original look had them, and only when that is not enough either does the text get smaller. A
// line break in the text ("\n") begins a new line. While a device operation runs, its progress is
// shown as the last line, under the message, and is no part of the label's text.

#include <QLabel>

namespace pelicon::app {

class StatusLabel : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  // The pixel size and line spacing the text is drawn with in the label's present size.
  struct Fit {
    int pixel_size;
    qreal line_spacing;
    int lines;
  };
  Fit FitText() const;

  // The progress line under the message; empty: none.
  void SetProgress(const QString& progress);
  const QString& Progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The message and the progress line, as they are laid out.
  QString ShownText() const;

  QString progress_;
};

}  // namespace pelicon::app
