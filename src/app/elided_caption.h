#pragma once
// Captions that name a file in a control of fixed width: a name too long for the control loses
// its middle ("…"), so that both the start of the path and the file name stay readable, and the
// whole name is the control's tooltip.

#include <QString>

class QWidget;

namespace pelicon::app {

// Sets `control` (a QLabel or a QAbstractButton) to `prefix` followed by `name`, cut in the middle
// of `name` where the whole does not fit. `whole` becomes the tooltip (none when empty).
void SetElidedCaption(QWidget* control, const QString& prefix, const QString& name,
                      const QString& whole);

// The width of `control` that a one-line caption may take.
int CaptionRoom(const QWidget* control);

}  // namespace pelicon::app
