#pragma once
// The current database file's name as the window knows it, in one of three states, and the
// captions of the controls that name it (DbFileName, OpenLast, Save, FullFileName), drawn from it.

#include <QString>

namespace pelicon::app {

// The database path of a chosen or remembered name: a name without any "." (folders included) is
// taken as a database name without its extension, and gets ".qvt".
QString DatabasePathOf(const QString& chosen);

class DatabaseName {
 public:
  enum class State {
    kNoneChosen,  // no name since a start-up without a remembered file
    kRemembered,  // the settings file named one, which has not loaded since
    kShown,       // a name adopted in a dialog, or the remembered one once it has loaded
  };

  State state() const { return state_; }
  // Full path of the current database file; empty while none is chosen.
  const QString& LastDbPath() const { return path_; }
  // Its name without folders.
  QString FileName() const;

  // The last database of the settings file (see DatabasePathOf).
  void Remember(const QString& path);
  // A name confirmed in a dialog (see DatabasePathOf).
  void Adopt(const QString& path);
  // The remembered file has loaded.
  void ShowLoaded();

  // "..." while none is chosen, empty while the remembered file has not loaded, otherwise the
  // file name.
  QString Caption() const;
  QString OpenLastCaption() const;  // OpenLastPrefix() and OpenLastName()
  QString SaveCaption() const;      // SavePrefix() and Caption()
  static QString OpenLastPrefix();  // "Открыть: "
  QString OpenLastName() const;     // the file name ("..." while none is chosen)
  static QString SavePrefix();      // "Сохранить "
  QString FullPathCaption() const;  // the path once shown, "-" before
  QString FullPathTooltip() const;  // the path once shown, empty before

 private:
  State state_ = State::kNoneChosen;
  QString path_;
};

}  // namespace pelicon::app
