/*
 * Checks, with the control's own font metrics, that its caption fits the fixed size it was given.
 * Labels, check boxes, push buttons and combo boxes are each measured their own way. Each failure
 * carries the widget's object name, so a test looping over a window can tell which control
 * overflows. Other widgets, and check boxes with no text, pass unchecked.
 */
#pragma once
// Whether a control's caption fits it, in the window's fixed sizes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <string>

// A caption drawn in `widget` fits it.
inline void ExpectCaptionFits(QWidget* widget) {
  const std::string name = widget->objectName().toStdString();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    const QRect room = label->contentsRect();
    // A wrapping label may use as many lines as its width allows, so only the height it needs at
    // that width is compared.
    if (label->wordWrap()) {
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
    } else {
      // Line by line, when the text has line breaks.
      const QSize text = label->fontMetrics().size(0, label->text());
      EXPECT_LE(text.width(), room.width()) << name;
      EXPECT_LE(text.height(), label->height()) << name;
    }
  } else if (auto* check = qobject_cast<QCheckBox*>(widget); check && !check->text().isEmpty()) {
    EXPECT_LE(check->sizeHint().width(), check->width()) << name;
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width()) << name;
    EXPECT_LE(button->fontMetrics().height(), button->height()) << name;
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // The option must describe the box as it is, editable state included, since the style computes
    // the edit field's rectangle from it; this excludes the frame and the drop-down part.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // Every item is checked, not only the current one, since any of them may be shown in the
    // field.
    for (int i = 0; i < combo->count(); ++i) {
      EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width() - 4)
          << name << " " << i;
    }
  }
}
