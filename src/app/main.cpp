// Program entry: the application, its title and language, the one main window and the message loop.

#include "app/Main.h"

#include <exception>
#include <memory>

#include "app/app_setup.h"
#include "app/ini_location.h"
#include "app/language.h"

int main(int argc, char* argv[]) {
  pelicon::app::PeliconApplication application(argc, argv);
  // It is declared outside the try so that the translators stay installed until after the window
  // is destroyed below, not only while the message loop runs.
  std::unique_ptr<pelicon::app::Translations> translations;
  try {
    pelicon::app::SetUpApplication(application);
    translations = std::make_unique<pelicon::app::Translations>(pelicon::app::ChosenLanguage(
        pelicon::app::PeliconApplication::arguments(),
        pelicon::app::IniFileToRead(pelicon::app::DefaultIniLocations())));
    pelicon::app::CreateMainWindow();
    PeliconForm->show();
    pelicon::app::PeliconApplication::exec();
  } catch (const std::exception& error) {
    pelicon::app::ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    pelicon::app::ShowException(QString());
  }
  // This is reached after a normal exit and after either handler, so the window is torn down in
  // every case; the exit code is 0 either way.
  pelicon::app::DestroyMainWindow();
  return 0;
}
