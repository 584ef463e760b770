// The window's Windows-only parts run on Windows' own platform of Qt: real windows receiving the
// system's messages.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/app_setup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "windows");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  pelicon::app::SetUpApplication(application);
  return RUN_ALL_TESTS();
}
