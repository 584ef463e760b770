/*
 * Draws the status message, with the progress line appended beneath it, as one text laid out by
 * QTextLayout and wrapped at word boundaries or anywhere. FitText steps down from the font's own
 * pixel size until the lines fit the contents height, first trying the font's line spacing and
 * then its pixel height. paintEvent then lays the text out again at that size and places each line
 * at that spacing.
 */
#include "app/status_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace pelicon::app {
namespace {

// This is the floor of FitText's shrinking: at this size the text is drawn even if it still
// overflows.
constexpr int kSmallestPixelSize = 9;

QFont WithPixelSize(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

// The text as it is laid out: a line break of the message begins a new line.
QString LineText(QString text) {
  // QTextLayout starts a new line at QChar::LineSeparator, so each '\n' is turned into one.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

// Lays the text out in lines of `width`; returns the number of lines.
int LayOut(QTextLayout& layout, qreal width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

}  // namespace

void StatusLabel::SetProgress(const QString& progress) {
  if (progress == progress_) return;
  progress_ = progress;
  update();
}

QString StatusLabel::ShownText() const {
  QString shown = text();
  if (!progress_.isEmpty()) {
    if (!shown.isEmpty()) shown += QLatin1Char('\n');
    shown += progress_;
  }
  return LineText(shown);
}

StatusLabel::Fit StatusLabel::FitText() const {
  const QRectF area = contentsRect();
  const int natural_size = QFontInfo(font()).pixelSize();
  // Take a 13-pixel font, a height of 40 and three lines with a spacing of 15. Those need 45,
  // which is too much. The tight spacing of 13 per line needs 39, which fits, so the result is 13
  // pixels at a spacing of 13. At 9 pixels or below, the natural spacing is returned without the
  // tight try.
  for (int pixels = natural_size;; --pixels) {
    const QFont f = WithPixelSize(font(), pixels);
    QTextLayout layout(ShownText(), f);
    const int lines = LayOut(layout, area.width());
    const qreal natural = QFontMetricsF(f).lineSpacing();
    if (lines * natural <= area.height() || pixels <= kSmallestPixelSize) {
      return {pixels, natural, lines};
    }
    const qreal tight = QFontInfo(f).pixelSize();
    if (lines * tight <= area.height()) return {pixels, tight, lines};
  }
}

void StatusLabel::paintEvent(QPaintEvent*) {
  const QString shown = ShownText();
  if (shown.isEmpty()) return;
  const Fit fit = FitText();
  const QFont f = WithPixelSize(font(), fit.pixel_size);
  QTextLayout layout(shown, f);
  LayOut(layout, contentsRect().width());
  QPainter painter(this);
  painter.setFont(f);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 foregroundRole()));
  const QPointF origin = contentsRect().topLeft();
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    line.setPosition(QPointF(0, i * fit.line_spacing));
    line.draw(&painter, origin);
  }
}

}  // namespace pelicon::app
