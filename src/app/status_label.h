#pragma once
// The status line: a label of fixed size whose message is always shown whole. When the text does
// not fit in its lines, the lines close up to the font's own height, as the bitmap fonts of the
// original look had them, and only when that is not enough either does the text get smaller. A
// line break in the text ("\n") begins a new line.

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

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelicon::app
