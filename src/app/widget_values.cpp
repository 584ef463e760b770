/*
 * Writes values into Qt controls only when they differ from what is shown, converting code page
 * 1251 text to QString, and reads back which entry an editable list's text names.
 */
#include "app/widget_values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/qt_text.h"

namespace pelicon::app {

void SetTextIfChanged(QLineEdit* edit, const text::Cp1251String& value) {
  const QString text = FromCp1251(value);
  if (edit->text() != text) edit->setText(text);
}

void SetTextIfChanged(QLabel* label, const text::Cp1251String& value) {
  const QString text = FromCp1251(value);
  if (label->text() != text) label->setText(text);
}

void SetCheckedIfChanged(QAbstractButton* box, bool checked) {
  if (box->isChecked() != checked) box->setChecked(checked);
}

void SetEntryIfChanged(QComboBox* list, int entry) {
  if (entry < 0 || entry >= list->count()) entry = -1;
  // Comparing the text as well as the index means a list whose typed text names no entry is still
  // reset, even when its index already matches.
  if (EntryOf(list) != entry || list->currentIndex() != entry) list->setCurrentIndex(entry);
}

int EntryOf(const QComboBox* list) {
  return list->findText(list->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

}  // namespace pelicon::app
