/*
 * The room for the name is the control's caption room less the prefix's width in the control's
 * font. Only the name is shortened, and the full text goes to the tooltip.
 */
#include "app/elided_caption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>

namespace pelicon::app {
namespace {

// A push button draws its caption inside its frame and a small margin on either side.
constexpr int kButtonMargins = 8;

}  // namespace

int CaptionRoom(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    return label->contentsRect().width() - 2 * label->margin();
  }
  // Any control that is not a label is taken as a push button.
  return control->width() - kButtonMargins;
}

void SetElidedCaption(QWidget* control, const QString& prefix, const QString& name,
                      const QString& whole) {
  const QFontMetrics metrics(control->font());
  const int room = CaptionRoom(control) - metrics.horizontalAdvance(prefix);
  // A prefix wider than the room elides the name to width 0.
  const QString caption = prefix + metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0));
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(caption);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(caption);
  }
  control->setToolTip(whole);
}

}  // namespace pelicon::app
