/*
 * Gives the name a path ends in and the folder a file dialog starts in.
 */
#include "app/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace pelicon::app {

QString FileNameOf(const QString& path) {
  // With neither separator both searches give -1, so mid(0) returns the whole path.
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(slash + 1);
}

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace pelicon::app
