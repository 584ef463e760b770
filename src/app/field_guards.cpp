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

// QLineEdit's own length limit also cuts texts the program sets; the guard limits typing only.
constexpr int kNoLimit = 32767;

InsertGuard* InsertGuard::Attach(QLineEdit* edit, std::function<bool(QChar)> allowed) {
  auto* guard = new InsertGuard(edit, std::move(allowed));
  if (edit->maxLength() < kNoLimit) {
    guard->limit_ = edit->maxLength();
    edit->setMaxLength(kNoLimit);
  }
  edit->setValidator(guard);
  return guard;
}

int InsertGuard::TypingLimit(const QLineEdit* edit) {
  const auto* guard = qobject_cast<const InsertGuard*>(edit->validator());
  if (guard) return guard->limit_;
  return edit->maxLength() < kNoLimit ? edit->maxLength() : 0;
}

QValidator::State InsertGuard::validate(QString& input, int& pos) const {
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
  // Too long only when the edit makes the text grow: a longer text the program set can still be
  // shortened or corrected. What does not fit is left out of what was inserted, as an edit box cuts
  // a paste to its limit.
  if (limit_ > 0 && input.size() > limit_ && input.size() > accepted_.size()) {
    const qsizetype excess = input.size() - std::max<qsizetype>(limit_, accepted_.size());
    if (excess > inserted.size()) return Invalid;
    const qsizetype cut_at = head + inserted.size() - excess;
    input.remove(cut_at, excess);
    if (pos > cut_at) pos = static_cast<int>(std::max<qsizetype>(cut_at, pos - excess));
    if (inserted.size() == excess) return Invalid;  // nothing of the edit fits
  }
  return Acceptable;
}

}  // namespace pelicon::app
