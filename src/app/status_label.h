#pragma once
// The status line: a label of fixed size whose message is always shown whole. When the text does
// not fit in its lines, the lines close up to the font's own height, as the bitmap fonts of the
// original look had them, and only when that is not enough either does the text get smaller. A
// line break in the text ("\n") begins a new line. While a device operation runs, its progress is
// shown as the last line, under the message, and is no part of the label's text.
//
// A message may carry a note on the line after it, in a colour of its own (the verdict of the check
// after a write, under the write's own message). The note belongs to the message: once the label
// shows another text it is gone. text() is the message alone.

#include <QColor>
#include <QLabel>

namespace pelicon::app {

// The colours of the status line's messages and notes beside black: done, failed, for information.
inline const QColor kStatusGreen(0, 128, 0);
inline const QColor kStatusRed(255, 0, 0);
inline const QColor kStatusNavy(0, 0, 128);

class StatusLabel : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  // Adds a note to the message shown now (an empty note takes it away).
  void SetNote(const QString& note, const QColor& color);
  // The note shown now; empty when there is none.
  QString Note() const;
  QColor NoteColor() const { return note_color_; }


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
  // The message, its note and the progress line, as they are laid out.
  QString ShownText() const;

  QString progress_;
  QString note_;
  QString noted_message_;  // the message the note belongs to
  QColor note_color_;
};

}  // namespace pelicon::app
