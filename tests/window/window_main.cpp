// The window tests run the real window on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/app_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef PELICON_TEST_FONT_DIR
  // Offscreen on Windows, Qt finds fonts only in the folder named here.
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", PELICON_TEST_FONT_DIR);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  pelicon::app::SetUpApplication(application);
  return RUN_ALL_TESTS();
}
