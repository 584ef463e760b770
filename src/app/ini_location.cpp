/*
 * Works out the settings file's two places from the executable's path: the name beside it and the
 * same name in the configuration folder. It also picks which of the two to read.
 */
#include "app/ini_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelicon::app {

QString IniFileNameBeside(const QString& executable_path) {
  const QFileInfo info(executable_path);
  QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // "pelicon.exe" keeps "pelicon." and becomes "pelicon.ini"; with no dot or only a leading one
  // (".app", dot 0), a "." is appended, giving ".app.ini".
  if (dot > 0) {
    name.truncate(dot + 1);
  } else {
    name += QLatin1Char('.');
  }
  name += QStringLiteral("ini");
  return QDir(info.path()).filePath(name);
}

IniLocations IniLocationsFor(const QString& executable_path, const QString& config_folder) {
  const QString beside = IniFileNameBeside(executable_path);
  return {beside, QDir(config_folder).filePath(QFileInfo(beside).fileName())};
}

QString IniFileToRead(const IniLocations& locations) {
  // The copy wins only while it exists on disk.
  return !locations.copy.isEmpty() && QFileInfo::exists(locations.copy) ? locations.copy
                                                                        : locations.beside;
}

IniLocations DefaultIniLocations() {
  return IniLocationsFor(QCoreApplication::applicationFilePath(),
                         QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

}  // namespace pelicon::app
