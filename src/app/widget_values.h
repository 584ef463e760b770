#pragma once
// Reading and writing the values of the window's controls: texts in code page 1251, written
// only when they differ, so that a change handler fires exactly when a value really changes.

#include "text/cp1251.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pelicon::app {

void SetTextIfChanged(QLineEdit* edit, const text::Cp1251String& value);
void SetTextIfChanged(QLabel* label, const text::Cp1251String& value);
// Checking a radio button unchecks the others of its group.
void SetCheckedIfChanged(QAbstractButton* box, bool checked);
// Selects an entry of a list box; an index outside the list selects none (-1).
void SetEntryIfChanged(QComboBox* list, int entry);
// The entry of a list box whose text field also takes typing: the entry its text names, -1 when
// the text is none of the entries (nothing selected, or something else typed).
int EntryOf(const QComboBox* list);

}  // namespace pelicon::app
