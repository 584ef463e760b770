#pragma once
// Where the settings file lives. It is read beside the executable, named after it with the
// extension "ini", whenever it is there. When it cannot be written at exit (the executable's folder
// or disk is read-only for this user), the settings are saved as a copy of the same name in the
// user's configuration folder instead, and from then on that copy is read and written first: it
// wins over the file beside the executable.

#include <QString>

namespace pelicon::app {

struct IniLocations {
  QString beside;  // beside the executable
  QString copy;    // in the user's configuration folder; empty: none
};

// The settings file name for an executable: its extension (if any) replaced by "ini"; only the
// executable's own name counts, never a "." in a folder name.
QString IniFileNameBeside(const QString& executable_path);

IniLocations IniLocationsFor(const QString& executable_path, const QString& config_folder);

// The file read at start-up (and written at exit): the copy once there is one, else the file beside
// the executable.
QString IniFileToRead(const IniLocations& locations);

// For the running program.
IniLocations DefaultIniLocations();

}  // namespace pelicon::app
