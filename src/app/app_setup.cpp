#include "app/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <exception>

#include "app/Main.h"

// The resources of the static window library must be registered by name, outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(app); }

namespace pelicon::app {

const QString kApplicationTitle = QStringLiteral("Pelicon 1.6");

bool PeliconApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException(QString());
  }
  exit(0);
  return false;
}

void ShowException(const QString& message) {
  QMessageBox::critical(nullptr, kApplicationTitle, message);
}

void SetUpApplication(QApplication& application) {
  InitResources();
  application.setApplicationName(QStringLiteral("pelicon"));
  // No display name: the window system would append it to every window's title, and the window's
  // caption is long enough already.
#ifndef Q_OS_WIN
  // On Windows the windows take the program's own icon.
  application.setWindowIcon(QIcon(QStringLiteral(":/pelicon.svg")));
#endif
  // The form's font is "MS Sans Serif"; where it is missing, a sans family of similar width.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

void CreateMainWindow() { PeliconForm = new TPeliconForm(); }

void DestroyMainWindow() {
  if (!PeliconForm) return;
  delete PeliconForm;  // saves the settings (FormDestroy)
  PeliconForm = nullptr;
}

}  // namespace pelicon::app
