#include "app/ini_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace pelicon::app {

QString IniFileNameBeside(const QString& executable_path) {
  const QFileInfo info(executable_path);
  QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) {
    name.truncate(dot + 1);
  } else {
    name += QLatin1Char('.');
  }
  name += QStringLiteral("ini");
  return QDir(info.path()).filePath(name);
}

QString IniFileNameFor(const QString& executable_path, bool executable_folder_writable,
                       const QString& config_folder) {
  const QString beside = IniFileNameBeside(executable_path);
  if (executable_folder_writable) return beside;
  return QDir(config_folder).filePath(QFileInfo(beside).fileName());
}

QString DefaultIniFileName() {
  const QString executable = QCoreApplication::applicationFilePath();
  const QString folder = QFileInfo(executable).path();
  // A folder counts as writable when a file can really be created there.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("pelicon-probe-XXXXXX")));
  const bool writable = probe.open();
  QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (!writable) QDir().mkpath(config);
  return IniFileNameFor(executable, writable, config);
}

}  // namespace pelicon::app
