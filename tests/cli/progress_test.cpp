// What pelicon-cli draws on a terminal while it works, and the texts it draws them from.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/catalog.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/tracker_feedback.h"

namespace pelicon::cli {
namespace {

const Catalog kEnglish(Language::kEnglish);

TEST(ProgressTest, ALineTellsWhatIsKnownOfTheWorkOnATracker) {
  struct Case {
    ProgressReport report;
    const char* line;
  };
  // Parts that are not known are left out of the line. The first run and the first attempt are not
  // shown either, only later ones, and a status comes after a colon.
  const Case cases[] = {
      {{.tracker = "00042", .run = Count{1, 5}, .status = "GSM_GET_APN$"}, "00042: GSM_GET_APN$"},
      {{.tracker = "00042", .run = Count{2, 5}}, "00042: read 2 of 5"},
      {{.tracker = "00042",
        .run = Count{3, 5},
        .step = Count{4, 16},
        .attempt = Count{2, 10},
        .status = "FL_GET_RATE$"},
       "00042: read 3 of 5, step 4 of 16, attempt 2 of 10: FL_GET_RATE$"},
      {{.tracker = "00107", .step = Count{1, 16}, .attempt = Count{1, 10}},
       "00107: step 1 of 16"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.report, kEnglish), c.line);
}

TEST(ProgressTest, OnATerminalTheLineIsDrawnOverAndTakenAwayAtTheEnd) {
  std::ostringstream terminal;
  const auto progress = MakeProgress(true, terminal, kEnglish);
  TrackerFeedback feedback(*progress, kEnglish, "00042");
  feedback.StartRun({1, 5});
  feedback.SetStatus(text::Cp1251String("FL_READ_VERSION$"));
  feedback.SetStatusColor(device::StatusColor::kRed);
  feedback.SetStatus(text::Cp1251("Неизвестная версия"));
  progress->Finish();
  // Each redraw begins with a carriage return. Finish covers the longest line, 25 characters
  // ("00042: " plus 18 Cyrillic letters), with 25 blanks and then returns the cursor.
  EXPECT_EQ(terminal.str(),
            "\r00042"
            "\r00042: FL_READ_VERSION$"
            "\r00042: Неизвестная версия"
            "\r                         \r");
  // The red colour set before this status is what marks it as the failure.
  EXPECT_EQ(feedback.LastFailure(), "Неизвестная версия");

  feedback.StartRun({2, 5});
  EXPECT_EQ(feedback.LastFailure(), "");  // a new run forgets the last one's failure
  feedback.SetStatus(text::Cp1251String("FL_READ_VERSION$"));
  EXPECT_THAT(terminal.str(), ::testing::EndsWith("\r00042: read 2 of 5: FL_READ_VERSION$"));
  feedback.SetStatus(text::Cp1251String("GSM_GET_APN$"));
  // Blanks cover the end of the longer line before.
  EXPECT_THAT(terminal.str(), ::testing::EndsWith("\r00042: read 2 of 5: GSM_GET_APN$    "));

  // Before each attempt of a step the device library tells where it is.
  feedback.SetProgress({.step = 3, .steps = 16, .attempt = 1});
  EXPECT_THAT(terminal.str(), ::testing::EndsWith("\r00042: read 2 of 5, step 3 of 16: GSM_GET_APN$"));
  feedback.SetProgress({.step = 3, .steps = 16, .attempt = 2});
  // The total of 10 attempts is not passed to SetProgress, so it comes from the feedback itself.
  EXPECT_THAT(terminal.str(),
              ::testing::EndsWith("\r00042: read 2 of 5, step 3 of 16, attempt 2 of 10: GSM_GET_APN$"));

  std::ostringstream quiet;
  const auto none = MakeProgress(false, quiet, kEnglish);
  none->Show({.tracker = "00042", .status = "GSM_GET_APN$"});
  none->Finish();
  // When output is not a terminal, nothing is drawn at all.
  EXPECT_EQ(quiet.str(), "");
}

TEST(ProgressTest, TrackersWorkingAtOnceHaveALineEachDrawnAgainAsABlock) {
  std::ostringstream terminal;
  const auto progress = MakeProgress(true, terminal, kEnglish);
  progress->Show({.tracker = "00042", .status = "GSM_GET_APN$"});
  progress->Show({.tracker = "00107", .status = "FL_READ_VERSION$"});
  progress->Show({.tracker = "00042", .status = "FL_GET_RATE$"});
  progress->Finish();
  // ESC[K clears the rest of a line, ESC[1A moves up one line and ESC[J clears everything below
  // the cursor.
  EXPECT_EQ(terminal.str(),
            "\r00042: GSM_GET_APN$"
            // The second line comes under the first.
            "\r00042: GSM_GET_APN$\x1b[K\n00107: FL_READ_VERSION$\x1b[K"
            // Up to the first line and both again.
            "\r\x1b[1A00042: FL_GET_RATE$\x1b[K\n00107: FL_READ_VERSION$\x1b[K"
            // Up to the first line, and everything below it cleared.
            "\r\x1b[1A\x1b[J");
}

TEST(ProgressTest, AVeryLongLineIsCutNotWrapped) {
  std::ostringstream terminal;
  const auto progress = MakeProgress(true, terminal, kEnglish);
  std::string long_status(60, 'x');
  for (int i = 0; i < 30; ++i) long_status += "ю";
  progress->Show({.tracker = "00042", .status = long_status});
  // The line stops at 79 characters: 7 for the prefix, 60 x's and 12 of the Cyrillic letters. Each
  // of those letters takes two bytes but counts as one character.
  EXPECT_EQ(terminal.str(), "\r00042: " + std::string(60, 'x') + "юююююююююююю");
}

TEST(CatalogTest, TheLanguageComesFromTheLocaleAndNumberedPlacesAreFilled) {
  EXPECT_EQ(LanguageOfLocale("ru_RU.UTF-8"), Language::kRussian);
  EXPECT_EQ(LanguageOfLocale("ru-RU"), Language::kRussian);
  EXPECT_EQ(LanguageOfLocale("C"), Language::kEnglish);
  EXPECT_EQ(LanguageOfLocale("en_US.UTF-8"), Language::kEnglish);
  // Each %n is replaced by the n-th argument. A number with no argument, or a % without a number,
  // is left as it stands.
  EXPECT_EQ(Fill("%2 before %1, %3 and 100%", {"a", "b"}), "b before a, %3 and 100%");
  EXPECT_EQ(Catalog(Language::kRussian)(Msg::kTrackerNotAttached, {"00042"}),
            "трекер 00042 не подключён");
  // A library's message is shown as UTF-8.
  EXPECT_EQ(kEnglish(text::Cp1251("Ошибка открытия файла")), "Ошибка открытия файла");
}

TEST(OutputTest, ColumnsAreAsWideAsTheirWidestCellInCharacters) {
  // Widths are counted in characters, so "Ключ" (8 bytes) is 4 wide and "k" is padded to 6. The
  // empty row still gives 6 blanks.
  EXPECT_EQ(Columns({{"Ключ", "b"}, {"k", "значение"}, {"", ""}}),
            "Ключ  b\n"
            "k     значение\n"
            "      \n");
}

}  // namespace
}  // namespace pelicon::cli
