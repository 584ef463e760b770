#pragma once
// The pieces the field editing rules are built from: the character a key press types, an event
// filter that hands key presses, key releases and mouse events of one widget to the window's
// handlers, and a validator that checks the characters an edit (typing or pasting) inserts.

#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace pelicon::app {

// The characters a key press types into an edit box, as a Windows edit box receives them:
// printable text, Backspace 8, Enter 13, Escape 27, Ctrl+letter 1 to 26 (Ctrl+V is 22),
// Ctrl+Backspace 127. Empty for keys that type nothing: navigation, Tab, Delete, function keys,
// modifiers alone, Alt combinations.
QString TypedText(const QKeyEvent& event);

// An event filter on one widget, owned by it. Hooks left empty are not called.
class EventHooks : public QObject {
  Q_OBJECT

 public:
  // The hooks of `widget`, made and installed on first use.
  static EventHooks& Of(QWidget* widget);

  // Each character a key press types (TypedText); false drops the key press before the widget
  // sees it. A key press with a character that has no code page 1251 byte is dropped before any
  // hook is asked: it could never reach the tracker or a file.
  std::function<bool(QChar)> character;
  // After a key press whose characters were all accepted, before the widget sees it.
  std::function<void()> typed;
  // Every key release in the widget.
  std::function<void()> key_up;
  std::function<void()> mouse_enter;
  std::function<void()> mouse_leave;
  // A left click: pressed and released on the widget.
  std::function<void()> click;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit EventHooks(QWidget* widget);
  bool pressed_ = false;
};

// Checks the characters that the user's edits put into a line edit: typed, pasted (keyboard,
// context menu, middle button), dropped or composed. An edit that inserts a character without a
// code page 1251 byte, or one that `allowed` refuses, or that makes the text longer than the
// field's length limit, is undone. Texts the program sets (setText) are never checked or cut, so a
// value read from a tracker is shown whole even where it is longer than a user may type; the
// characters already in the field stay.
class InsertGuard : public QValidator {
  Q_OBJECT

 public:
  // Attaches a guard to `edit`; `allowed` may be empty (code page 1251 only). The edit's length
  // limit (maxLength from the form) becomes the guard's typing limit.
  static InsertGuard* Attach(QLineEdit* edit, std::function<bool(QChar)> allowed = {});
  // The most characters the user may type into `edit`; 0 when there is no limit.
  static int TypingLimit(const QLineEdit* edit);

  State validate(QString& input, int& pos) const override;

 private:
  InsertGuard(QLineEdit* edit, std::function<bool(QChar)> allowed);

  QLineEdit* edit_;
  std::function<bool(QChar)> allowed_;
  int limit_ = 0;
  // The field's text after its last change; what an edit inserts is measured against it.
  QString accepted_;
};

}  // namespace pelicon::app
