#pragma once
// The window's file paths: the name of a file without its folders, and the path the libraries take.

#include <QString>
#include <filesystem>

namespace pelicon::app {

// What follows the last "/" or "\" (paths remembered by the Windows build use "\"); the whole path
// when it has neither.
QString FileNameOf(const QString& path);

// The user's documents folder, where a file dialog starts before any file has been chosen; the
// home folder when there is none.
QString DocumentsFolder();

inline std::filesystem::path FilesystemPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace pelicon::app
