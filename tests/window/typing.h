#pragma once
// Typing into the window's controls the way a keyboard does, Cyrillic included.

#include <QTest>
#include <QWidget>

namespace window_test {

// The key that types `c` on a keyboard: letters and digits have their own keys, anything else
// comes as an unknown key carrying the character as its text.
inline Qt::Key KeyOf(QChar c) {
  const char16_t u = c.toUpper().unicode();
  if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ') return Qt::Key(u);
  return Qt::Key_unknown;
}

// Presses and releases a key for each character of `text`.
inline void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, widget, KeyOf(c), QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, KeyOf(c), QString(c), Qt::NoModifier);
  }
}

// A key that types no printable character (Backspace, arrows, Ctrl+V, ...).
inline void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(widget, key, modifiers);
}

}  // namespace window_test
