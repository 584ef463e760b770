// The program's own start-up, ended as soon as it is done: the same calls as the program's entry
// point, then a quit queued behind the start-up detection message the window posts to itself when
// it is created, so that it runs once detection has been handled.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>

#include "app/Main.h"
#include "app/app_setup.h"
#include "app/ini_location.h"
#include "app/language.h"
#include "startup_mark.h"

namespace {

// Counts the messages of the window's own (user) types it has been sent: start-up detection is one.
class OwnMessages final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() >= QEvent::User && event->type() <= QEvent::MaxUser) ++count;
    return false;
  }
  int count = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  pelicon::app::PeliconApplication application(argc, argv);
  pelicon::bench::MarkStage("application");
  pelicon::app::SetUpApplication(application);
  const pelicon::app::Translations translations(pelicon::app::ChosenLanguage(
      pelicon::app::PeliconApplication::arguments(),
      pelicon::app::IniFileToRead(pelicon::app::DefaultIniLocations())));
  pelicon::bench::MarkStage("set-up");
  pelicon::app::CreateMainWindow();
  pelicon::bench::MarkStage("window");
  OwnMessages own_messages;
  PeliconForm->installEventFilter(&own_messages);
  PeliconForm->show();
  pelicon::bench::MarkStage("show");
  QTimer::singleShot(0, &application, [&own_messages] {
    pelicon::bench::MarkReady();
    // What the runner checks: detection was handled, the window has its size, the database line.
    std::printf("detections %d\nsize %dx%d\nstatus %s\n", own_messages.count, PeliconForm->width(),
                PeliconForm->height(), PeliconForm->CommandInfo->text().toUtf8().constData());
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  pelicon::app::PeliconApplication::exec();
  PeliconForm->removeEventFilter(&own_messages);
  pelicon::app::DestroyMainWindow();
  return 0;
}
