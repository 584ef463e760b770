// The command line of pelicon-cli: help and version, bad command lines refused with code 2 and one
// line saying why, and the language of its messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace pelicon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class CommandLineTest : public testing::CliFixture {};

TEST_F(CommandLineTest, HelpAndVersionArePrintedAndEndWell) {
  const testing::CliResult help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, StartsWith("Sets up Quorvanta trackers from a terminal or a script.\n"
                                   "Usage: pelicon-cli [Options] SUBCOMMAND\n"));
  // Each subcommand must at least be named somewhere in the top-level help.
  for (const char* command : {"list", "read", "write", "db"}) {
    EXPECT_THAT(help.out, HasSubstr(command));
  }

  // The help of a nested subcommand follows the locale as well, down to the names of its option
  // values.
  const testing::CliResult russian = Run({"db", "import", "--help"}, "ru_RU.UTF-8");
  EXPECT_EQ(russian.code, 0);
  EXPECT_THAT(russian.out, StartsWith("добавить или заменить записи базы из файла CSV"));
  EXPECT_THAT(russian.out, HasSubstr("--db ФАЙЛ ОБЯЗАТЕЛЬНО"));
  EXPECT_THAT(russian.out, ::testing::Not(HasSubstr("Options")));  // the help flag's group too

  const testing::CliResult version = Run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "pelicon-cli 1.6\n");
}

TEST_F(CommandLineTest, ABadCommandLineEndsWithCodeTwoAndOneLineSayingWhy) {
  // Cases cover a missing subcommand, an unknown one, an unknown option, an option without its
  // value, a serial that is not a number or falls outside 1 to 99999, db without an action, and
  // missing or surplus file arguments.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"erase"},
      {"list", "--bogus"},
      {"read", "--serial"},
      {"read", "--serial", "abc"},
      {"read", "--serial", "0"},
      {"read", "--serial", "100000"},
      {"db"},
      {"db", "show"},
      {"db", "export", "cars.qvt"},
      {"db", "import", "fleet.csv"},
      {"db", "show", "a.qvt", "b.qvt"},
  };
  for (const std::vector<std::string>& args : bad) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const testing::CliResult result = Run(args);
    EXPECT_EQ(result.code, 2);
    // A refused command line prints nothing on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("pelicon-cli: bad command line: "));
    EXPECT_THAT(result.err, HasSubstr("\nFor help: pelicon-cli --help\n"));
    // Exactly two lines are allowed: the reason, then the pointer to the help.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  }
}

TEST_F(CommandLineTest, MessagesAreRussianWhenTheLocaleIsAndQuietMayStandAnywhere) {
  struct Case {
    std::string locale;
    std::vector<std::string> env;
    const char* error;
  };
  // Nothing is plugged in, so every run fails with the no-tracker message, and only its language
  // changes.
  const Case cases[] = {
      {"ru_RU.UTF-8", {}, "pelicon-cli: трекер не подключён\n"},
      {"C", {}, "pelicon-cli: no tracker is attached\n"},
      {"en_GB.UTF-8", {}, "pelicon-cli: no tracker is attached\n"},
      // LC_ALL wins over LANG.
      {"C", {"LANG=ru_RU.UTF-8"}, "pelicon-cli: no tracker is attached\n"},
      {"", {"LANG=ru_RU.UTF-8"}, "pelicon-cli: трекер не подключён\n"},
      {"", {"LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, "pelicon-cli: трекер не подключён\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + ::testing::PrintToString(c.env));
    // The quiet flag is accepted both before the subcommand and, in its short form, after it, and
    // it does not silence errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read"}, {"--quiet", "read"}, {"read", "-q"}}) {
      const testing::CliResult result = Run(args, c.locale, c.env);
      // Code 3 means no tracker is attached.
      EXPECT_EQ(result.code, 3);
      EXPECT_EQ(result.err, c.error);
    }
  }
}

}  // namespace
}  // namespace pelicon::cli
