#pragma once

#include <QApplication>

namespace pelicon::app {

// The application object: an exception that escapes an event handler is shown in a message box
// (with an empty text when it is not a standard exception) and ends the message loop.
class PeliconApplication : public QApplication {
 public:
  PeliconApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's name on the task bar and in its message boxes.
extern const QString kApplicationTitle;

// Shows an exception's message in the standard error box.
void ShowException(const QString& message);

// Title, fonts and icon of the application.
void SetUpApplication(QApplication& application);
// Creates the main window into PeliconForm, with the real services.
void CreateMainWindow();
// Saves the settings (FormDestroy) and deletes the main window.
void DestroyMainWindow();

}  // namespace pelicon::app
