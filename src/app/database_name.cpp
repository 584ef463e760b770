#include "app/database_name.h"

#include "app/file_names.h"

namespace pelicon::app {
QString DatabasePathOf(const QString& chosen) {
  return chosen.contains(u'.') ? chosen : chosen + QStringLiteral(".qvt");
}

QString DatabaseName::FileName() const { return FileNameOf(path_); }

void DatabaseName::Remember(const QString& path) {
  path_ = DatabasePathOf(path);
  state_ = State::kRemembered;
}

void DatabaseName::Adopt(const QString& path) {
  path_ = DatabasePathOf(path);
  state_ = State::kShown;
}

void DatabaseName::ShowLoaded() {
  if (state_ == State::kRemembered) state_ = State::kShown;
}

QString DatabaseName::Caption() const {
  switch (state_) {
    case State::kNoneChosen:
      return QStringLiteral("...");
    case State::kRemembered:
      return QString();
    case State::kShown:
      break;
  }
  return FileName();
}

QString DatabaseName::OpenLastCaption() const {
  return QStringLiteral("Открыть: ") +
         (state_ == State::kNoneChosen ? QStringLiteral("...") : FileName());
}

QString DatabaseName::SaveCaption() const { return QStringLiteral("Сохранить ") + Caption(); }

QString DatabaseName::FullPathCaption() const {
  return state_ == State::kShown ? path_ : QStringLiteral("-");
}

}  // namespace pelicon::app
