// The reference for the program's start-up: the least a Qt Widgets program does to show a window of
// the same size, ended the same way. With --label the window holds one line of text, which is what
// first brings in the font system: a figure that tells how much of the program's start-up any
// window with text pays.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "startup_mark.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  pelicon::bench::MarkStage("application");
  QWidget window;
  window.resize(292, 565);
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
    auto* label = new QLabel(QStringLiteral("Серийный номер"), &window);
    label->move(8, 8);
  }
  pelicon::bench::MarkStage("window");
  window.show();
  pelicon::bench::MarkStage("show");
  QTimer::singleShot(0, &application, [] {
    pelicon::bench::MarkReady();
    QCoreApplication::quit();
  });
  return QApplication::exec();
}
