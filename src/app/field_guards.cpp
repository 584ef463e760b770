#include "app/field_guards.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "app/qt_text.h"

namespace pelicon::app {

QString TypedText(const QKeyEvent& event) {
  const Qt::KeyboardModifiers chord =
      event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = event.key();
  if (chord == Qt::ControlModifier) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar(key - Qt::Key_A + 1));
    if (key == Qt::Key_Backspace) return QString(QChar(127));
    return {};
  }
  // Ctrl+Alt is AltGr on some keyboards and types its text; Alt or Meta alone types nothing.
  if (chord != Qt::NoModifier && chord != (Qt::ControlModifier | Qt::AltModifier)) return {};
  switch (key) {
    case Qt::Key_Backspace:
      return QString(QChar(8));
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QString(QChar(13));
    case Qt::Key_Escape:
      return QString(QChar(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {};
    default:
      break;
  }
  QString text = event.text();
  text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
  return text;
}

EventHooks::EventHooks(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

EventHooks& EventHooks::Of(QWidget* widget) {
  if (auto* hooks = widget->findChild<EventHooks*>(QString(), Qt::FindDirectChildrenOnly)) {
    return *hooks;
  }
  return *new EventHooks(widget);
}

bool EventHooks::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const QString typed = TypedText(*static_cast<QKeyEvent*>(event));
      if (typed.isEmpty()) break;
      if (!IsCp1251(typed)) return true;
      if (character) {
        for (QChar c : typed) {
          if (!character(c)) return true;
        }
      }
      break;
    }
    case QEvent::KeyRelease:
      if (key_up) key_up();
      break;
    case QEvent::Enter:
      if (mouse_enter) mouse_enter();
      break;
    case QEvent::Leave:
      if (mouse_leave) mouse_leave();
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = true;
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !pressed_) break;
      pressed_ = false;
      const auto* widget = static_cast<QWidget*>(watched);
      if (click && widget->rect().contains(mouse->position().toPoint())) click();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

InsertGuard::InsertGuard(QLineEdit* edit, std::function<bool(QChar)> allowed)
    : QValidator(edit), edit_(edit), allowed_(std::move(allowed)), accepted_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

InsertGuard* InsertGuard::Attach(QLineEdit* edit, std::function<bool(QChar)> allowed) {
  auto* guard = new InsertGuard(edit, std::move(allowed));
  edit->setValidator(guard);
  return guard;
}

QValidator::State InsertGuard::validate(QString& input, int&) const {
  // setText() starts the edit history afresh; every edit of the user is in it by the time the
  // new text is checked. No history: the program is setting the text.
  if (!edit_->isUndoAvailable()) return Acceptable;
  // What the edit put in: the part of the new text that the old one does not have around it.
  const qsizetype shorter = std::min(input.size(), accepted_.size());
  qsizetype head = 0;
  while (head < shorter && input[head] == accepted_[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head &&
         input[input.size() - 1 - tail] == accepted_[accepted_.size() - 1 - tail]) {
    ++tail;
  }
  const QString inserted = input.mid(head, input.size() - head - tail);
  if (!IsCp1251(inserted)) return Invalid;
  if (allowed_ && !std::all_of(inserted.begin(), inserted.end(), allowed_)) return Invalid;
  return Acceptable;
}

}  // namespace pelicon::app
