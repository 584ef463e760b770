// Program entry: the application, its title, the one main window and the message loop.

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/Main.h"
#include "app/app_setup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    pelicon::app::SetUpApplication(application);
    pelicon::app::CreateMainWindow();
    PeliconForm->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                          QString::fromLocal8Bit(error.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString());
  }
  pelicon::app::DestroyMainWindow();
  return 0;
}
