#pragma once
// Where the settings file lives: beside the executable, named after it with the extension "ini",
// when that folder is writable; otherwise the same name in the user's configuration folder.

#include <QString>

namespace pelicon::app {

// The settings file name for an executable: its extension (if any) replaced by "ini"; only the
// executable's own name counts, never a "." in a folder name.
QString IniFileNameBeside(const QString& executable_path);

// Chooses between the place beside the executable and the configuration folder.
QString IniFileNameFor(const QString& executable_path, bool executable_folder_writable,
                       const QString& config_folder);

// For the running program.
QString DefaultIniFileName();

}  // namespace pelicon::app
