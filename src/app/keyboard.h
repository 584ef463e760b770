#pragma once
// The main window at the keyboard: Tab walks the controls of the visible page as they stand on the
// screen, top to bottom and left to right, then the write button, the database buttons and, while
// the window is unfolded, the list and its button; Ctrl+Tab and Ctrl+PgDn turn to the next page,
// Ctrl+Shift+Tab and Ctrl+PgUp to the one before; Enter presses the button that has the focus.

#include <QList>

class QWidget;

namespace pelicon::app {

class PageControl;

// The controls that Tab reaches, in the order it reaches them: the pages' controls page by page
// (Tab skips those of hidden pages), then the others.
QList<QWidget*> TabOrder(QWidget* form, PageControl* pages);

// Sets up the tab order, the page keys and Enter on buttons in `form`.
void SetUpKeyboard(QWidget* form, PageControl* pages);

}  // namespace pelicon::app
