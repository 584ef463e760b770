/*
 * Each setter sets the path and the state together, and ShowLoaded moves a remembered name to
 * shown. Every caption is worked out from that pair when asked for, choosing the name, "...",
 * nothing or "-" by state.
 */
#include "app/database_name.h"

#include <QCoreApplication>

#include "app/file_names.h"

namespace pelicon::app {
QString DatabasePathOf(const QString& chosen) {
  // Any dot counts, even one in a folder: "old.data/base" stays as it is, while "base" becomes
  // "base.qvt".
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
  // A name adopted in a dialog is already shown; with none chosen nothing changes.
  if (state_ == State::kRemembered) state_ = State::kShown;
}

QString DatabaseName::Caption() const {
  switch (state_) {
    case State::kNoneChosen:
      return QStringLiteral("...");
    case State::kRemembered:
      // The Save caption therefore names no file until the remembered one has loaded.
      return QString();
    case State::kShown:
      break;
  }
  return FileName();
}

QString DatabaseName::OpenLastPrefix() {
  return QCoreApplication::translate("TPeliconForm", "Открыть: ");
}

QString DatabaseName::OpenLastName() const {
  return state_ == State::kNoneChosen ? QStringLiteral("...") : FileName();
}

QString DatabaseName::OpenLastCaption() const { return OpenLastPrefix() + OpenLastName(); }

QString DatabaseName::SavePrefix() {
  return QCoreApplication::translate("TPeliconForm", "Сохранить ");
}

QString DatabaseName::SaveCaption() const { return SavePrefix() + Caption(); }

QString DatabaseName::FullPathTooltip() const {
  return state_ == State::kShown ? path_ : QString();
}

QString DatabaseName::FullPathCaption() const {
  return state_ == State::kShown ? path_ : QStringLiteral("-");
}

}  // namespace pelicon::app
