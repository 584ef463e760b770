#include "app/form_look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace pelicon::app {
namespace {

// How far the word spacing of a one-line caption may close up.
constexpr int kMostNarrowing = 3;

void KeepOnOneLine(QLabel* label) {
  const int room = label->contentsRect().width() - 2 * label->margin();
  QFont font = label->font();
  for (int narrowing = 1; narrowing <= kMostNarrowing &&
                          QFontMetrics(font).horizontalAdvance(label->text()) > room;
       ++narrowing) {
    font.setWordSpacing(-narrowing);
  }
  label->setFont(font);
}

void ApplyLook(QWidget* widget) {
  const QVariant pixels = widget->property("pixelSize");
  if (pixels.isValid()) {
    QFont font = widget->font();
    font.setPixelSize(pixels.toInt());
    widget->setFont(font);
  }
  if (widget->property("windowColour").toBool()) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
  if (auto* label = qobject_cast<QLabel*>(widget); label && label->property("keepOnOneLine").toBool()) {
    KeepOnOneLine(label);
  }
}

}  // namespace

void ApplyFormLook(QWidget* form) {
  // Outer widgets first, so that inner ones start from the sizes they inherit.
  ApplyLook(form);
  for (QWidget* widget : form->findChildren<QWidget*>()) ApplyLook(widget);
}

}  // namespace pelicon::app
