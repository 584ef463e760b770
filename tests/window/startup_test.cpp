/*
 * Checks the window's state at start-up and how the settings file is located. The first test uses
 * FormFixture's form, and reads the tracker fields only after ShowAndSettle. The location tests
 * derive both candidate paths from the executable path and a configuration folder with
 * IniLocationsFor. They then check which of those paths IniFileToRead picks as files appear on
 * disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/Main.h"
#include "app/ini_location.h"
#include "window/form_fixture.h"

namespace {

TEST_F(FormFixture, StartsWithTitleCaptionAndNoTracker) {
  // The window system appends a display name, when one is set, to every title.
  EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Установка параметров GSM 1.6"));
  // The tracker fields are inspected only after the window is shown and pending events have run.
  ShowAndSettle();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("-----"));
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->LastSerial, 0);
}

struct IniCase {
  const char* executable;
  const char* beside;
  const char* copy;
};

TEST(IniLocationTest, NamedAfterTheExecutableOnly) {
  // Only the executable's base name counts: "app.exe" gives "app.ini" in both folders, and dots or
  // versions in folder names ("pelicon-1.6", "Pelicon.v1") are ignored.
  const IniCase cases[] = {
      {"/home/tech/.local/bin/pelicon", "/home/tech/.local/bin/pelicon.ini",
       "/root/.config/pelicon/pelicon.ini"},
      {"/opt/pelicon-1.6/pelicon", "/opt/pelicon-1.6/pelicon.ini",
       "/root/.config/pelicon/pelicon.ini"},
      {"C:/Program Files/Pelicon.v1/app.exe", "C:/Program Files/Pelicon.v1/app.ini",
       "/root/.config/pelicon/app.ini"},
  };
  for (const auto& c : cases) {
    const pelicon::app::IniLocations found = pelicon::app::IniLocationsFor(
        QString::fromUtf8(c.executable), QStringLiteral("/root/.config/pelicon"));
    EXPECT_EQ(found.beside, QString::fromUtf8(c.beside)) << c.executable;
    EXPECT_EQ(found.copy, QString::fromUtf8(c.copy)) << c.executable;
  }
}

// The file beside the executable is read until a copy has been saved in the configuration folder.
TEST(IniLocationTest, TheCopyWinsOnceItExists) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const pelicon::app::IniLocations places{folder.filePath(QStringLiteral("pelicon.ini")),
                                          folder.filePath(QStringLiteral("config/pelicon.ini"))};
  EXPECT_EQ(pelicon::app::IniFileToRead(places), places.beside);
  QFile(places.beside).open(QIODevice::WriteOnly);
  // An empty file beside the executable is still chosen while the copy's folder does not exist.
  EXPECT_EQ(pelicon::app::IniFileToRead(places), places.beside);
  ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("config"))));
  QFile(places.copy).open(QIODevice::WriteOnly);
  EXPECT_EQ(pelicon::app::IniFileToRead(places), places.copy);
  // With an empty copy path, the beside path is returned.
  EXPECT_EQ(pelicon::app::IniFileToRead({places.beside, QString()}), places.beside);
}

}  // namespace
