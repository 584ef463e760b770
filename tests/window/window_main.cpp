// The window tests run the real window on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/app_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  pelicon::app::SetUpApplication(application);
  return RUN_ALL_TESTS();
}
