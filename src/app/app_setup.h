#pragma once

class QApplication;

namespace pelicon::app {

// Title, fonts and icon of the application.
void SetUpApplication(QApplication& application);
// Creates the main window into PeliconForm, with the real services.
void CreateMainWindow();
// Saves the settings (FormDestroy) and deletes the main window.
void DestroyMainWindow();

}  // namespace pelicon::app
