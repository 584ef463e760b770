// The database name's three states and the captions drawn from them.

#include "app/database_name.h"

#include <gtest/gtest.h>

namespace {

using pelicon::app::DatabaseName;
using State = DatabaseName::State;

// One snapshot of a DatabaseName, its state and its four captions, so that each step checks all
// five together.
struct Captions {
  State state;
  QString file_name, open_last, save, full_path;
};

// The brace list fills Captions in field order, so it must follow the order in which the struct
// declares its fields.
Captions CaptionsOf(const DatabaseName& name) {
  return {name.state(), name.Caption(), name.OpenLastCaption(), name.SaveCaption(),
          name.FullPathCaption()};
}

// EXPECT rather than ASSERT lets one wrong caption still report the others.
void ExpectCaptions(const DatabaseName& name, const Captions& expected) {
  const Captions c = CaptionsOf(name);
  EXPECT_EQ(c.state, expected.state);
  EXPECT_EQ(c.file_name, expected.file_name);
  EXPECT_EQ(c.open_last, expected.open_last);
  EXPECT_EQ(c.save, expected.save);
  EXPECT_EQ(c.full_path, expected.full_path);
}

TEST(DatabaseNameTest, NoneChosenRememberedAndShown) {
  DatabaseName name;
  ExpectCaptions(name, {State::kNoneChosen, QStringLiteral("..."), QStringLiteral("Открыть: ..."),
                        QStringLiteral("Сохранить ..."), QStringLiteral("-")});
  EXPECT_TRUE(name.LastDbPath().isEmpty());
  name.ShowLoaded();  // nothing to show
  EXPECT_EQ(name.state(), State::kNoneChosen);

  // Remember adds ".qvt" to a path without one, but the file-name caption stays empty and the save
  // caption ends in a bare space until ShowLoaded.
  name.Remember(QStringLiteral("C:\\Базы\\cars"));
  EXPECT_EQ(name.LastDbPath(), QStringLiteral("C:\\Базы\\cars.qvt"));
  ExpectCaptions(name, {State::kRemembered, QString(), QStringLiteral("Открыть: cars.qvt"),
                        QStringLiteral("Сохранить "), QStringLiteral("-")});

  // ShowLoaded moves a remembered path to kShown, and every caption then carries the name.
  name.ShowLoaded();
  ExpectCaptions(name,
                 {State::kShown, QStringLiteral("cars.qvt"), QStringLiteral("Открыть: cars.qvt"),
                  QStringLiteral("Сохранить cars.qvt"), QStringLiteral("C:\\Базы\\cars.qvt")});

  // Here Adopt adds no extension, so every caption shows "trucks" alone.
  name.Adopt(QStringLiteral("/data/db.v2/trucks"));
  EXPECT_EQ(name.LastDbPath(), QStringLiteral("/data/db.v2/trucks"));  // a "." in a folder counts
  ExpectCaptions(name, {State::kShown, QStringLiteral("trucks"), QStringLiteral("Открыть: trucks"),
                        QStringLiteral("Сохранить trucks"), QStringLiteral("/data/db.v2/trucks")});
}

// Adopt skips kRemembered and adds ".qvt" to a path without a dot.
TEST(DatabaseNameTest, AdoptingANameShowsItAtOnce) {
  DatabaseName name;
  name.Adopt(QStringLiteral("/data/cars"));
  ExpectCaptions(name,
                 {State::kShown, QStringLiteral("cars.qvt"), QStringLiteral("Открыть: cars.qvt"),
                  QStringLiteral("Сохранить cars.qvt"), QStringLiteral("/data/cars.qvt")});
}

}  // namespace
