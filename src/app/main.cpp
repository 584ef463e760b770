// Program entry: the application, its title, the one main window and the message loop.

#include <exception>

#include "app/Main.h"
#include "app/app_setup.h"

int main(int argc, char* argv[]) {
  pelicon::app::PeliconApplication application(argc, argv);
  try {
    pelicon::app::SetUpApplication(application);
    pelicon::app::CreateMainWindow();
    PeliconForm->show();
    pelicon::app::PeliconApplication::exec();
  } catch (const std::exception& error) {
    pelicon::app::ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    pelicon::app::ShowException(QString());
  }
  pelicon::app::DestroyMainWindow();
  return 0;
}
