#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/Main.h"
#include "app/ini_location.h"
#include "window/form_fixture.h"

namespace {

TEST_F(FormFixture, StartsWithTitleCaptionAndNoTracker) {
  EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Pelicon 1.6"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Установка параметров GSM 1.6"));
  ShowAndSettle();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("-----"));
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->LastSerial, 0);
}

struct IniCase {
  const char* executable;
  bool writable;
  const char* expected;
};

TEST(IniLocationTest, NamedAfterTheExecutableOnly) {
  const IniCase cases[] = {
      {"/home/tech/.local/bin/pelicon", true, "/home/tech/.local/bin/pelicon.ini"},
      {"/opt/pelicon-1.6/pelicon", true, "/opt/pelicon-1.6/pelicon.ini"},
      {"C:/Program Files/Pelicon.v1/app.exe", true, "C:/Program Files/Pelicon.v1/app.ini"},
      {"/usr/bin/pelicon", false, "/root/.config/pelicon/pelicon.ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pelicon::app::IniFileNameFor(QString::fromUtf8(c.executable), c.writable,
                                           QStringLiteral("/root/.config/pelicon")),
              QString::fromUtf8(c.expected))
        << c.executable;
  }
}

}  // namespace
