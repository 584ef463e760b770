// Every command of the tracker with the length and bytes of its reply, on a tracker never set up
// and on one set up in the workshop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "sim/tracker_commands.h"
#include "sim_helpers.h"

namespace pelicon::sim {
namespace {

using namespace std::string_literals;
using testing::Ask;
using testing::CommandName;
using testing::Nul;
using testing::Visible;

// One reading command: its fixed reply length and its exact reply from a tracker never set up and
// from a set-up one. Nul pads texts to that length, as "EMPTY" plus 25 NULs makes the 30 bytes of
// GSM_GET_IP_PORT.
struct ReadingCase {
  std::string command;
  std::size_t length;
  std::string unset;
  std::string filled;
};

// Built once, on the first call, and shared by the tests below. Literals holding NULs carry the s
// suffix, because a plain literal made into a std::string ends at its first NUL.
const std::vector<ReadingCase>& ReadingCases() {
  static const std::vector<ReadingCase> cases = {
      {"FL_READ_VERSION$", 10, "RIZE-3.6g"s + Nul(1), "RIZE-3.6g"s + Nul(1)},
      {"GSM_GET_IP_PORT$", 30, "EMPTY" + Nul(25), "\"192.0.2.10\",\"2225\"" + Nul(11)},
      {"GSM_GET_APN$", 80, "EMPTY" + Nul(75), "\"internet.mts.ru\",\"mts\",\"kqz\"" + Nul(51)},
      {"FL_GET_RATE$", 4, "\xFF\xFF\xFF\xFF", "\x1E\0\0\0"s},
      {"GSM_GET_PERIODSEND$", 4, "\xFF\xFF\xFF\xFF", "\x78\0\0\0"s},
      {"FL_GET_ADD_R$", 2, "\xFF\xFF", "\x3C\0"s},
      {"FL_GET_NCOUNT$", 10, "NCOUNT=1,1", "NCOUNT=0,1"},
      {"FL_GET_NTEMP$", 9, "NTEMP=1,1", "NTEMP=1,0"},
      {"FL_GET_COUNT_R$", 2, "\xFF\xFF", "\x58\x02"},
      {"GSM_GET_PIN$", 4, "EMPT", "1234"},
      {"GSM_GET_PASSWORD$", 8, "EMPTY" + Nul(3), "kT4mZ9qw"},
      {"GSM_GET_AKKNUM$", 16, "EMPTY" + Nul(11), "+79990001133" + Nul(4)},
      {"GSM_GET_TELUP1$", 16, "EMPTY" + Nul(11), "+79990001144" + Nul(4)},
      {"GSM_GET_TELUP2$", 16, "EMPTY" + Nul(11), "+79990001155" + Nul(4)},
      {"GSM_GET_TELNUM$", 20, "EMPTY" + Nul(15), "+79990001122" + Nul(8)},
      {"FL_GET_NDIST$", 7, "NDIST=1", "NDIST=1"},
  };
  return cases;
}

// A setting command and the one reply it gets, whether or not the tracker was set up.
struct SettingCase {
  std::string command;
  std::string reply;
};

// Sent to a tracker never set up; the same reply comes from a set-up one.
const std::vector<SettingCase>& SettingCases() {
  static const std::vector<SettingCase> cases = {
      {"GSM_SET_IP_PORT,\"192.0.2.77\",\"9000\"$", "SET_OK"},
      {"GSM_SET_APN,\"internet\",\"\",\"\"$", "SET_OK"},
      {"GSM_SET_SMS,1,\xFA+79990000001$", "SET_OK"},
      {"GSM_SET_SMS,2,\0$"s, "SET_OK"},
      {"GSM_SET_SERNUM,00042$", "SET_OK"},
      {"GSM_SET_PIN,4321$", "SET_OK"},
      {"GSM_SET_TELNUM,$", "SET_OK"},
      {"GSM_SET_AKKNUM,\xFF$", "SET_OK"},
      {"GSM_SET_TELUP1,+79990000002$", "SET_OK"},
      {"GSM_SET_TELUP2,\xFF$", "SET_OK"},
      {"FL_CHANGE_NTEMP,0,1$", "NTEMP=0,1"},
      {"GSM_SET_MAXPACKET,0$", "0"},
      {"FL_SET_RATE,300,0$", "\x2C\x01\0\0"s},
      {"GSM_SET_PERIODSEND,86400$", "\x80\x51\x01\0"s},
      {"FL_SET_ADD_R,1000$", "\xE8\x03"},
      {"FL_CHANGE_NCOUNT,1,0$", "NCOUNT=1,0"},
      {"FL_SET_COUNT_R,15$", "\x0F\0"s},
      {"GSM_SET_PASSWORD,abc     $", "SET_OK"},
      {"FL_CHANGE_NDIST,0$", "NDIST=0"},
  };
  return cases;
}

TEST(ReplyTable, ReadingCommandsAnswerTheUnsetFormsOnATrackerNeverSetUp) {
  for (const ReadingCase& c : ReadingCases()) {
    // A fresh tracker for each case, so no command sees what an earlier one changed.
    TrackerModel tracker;
    const std::string reply = Ask(tracker, c.command);
    EXPECT_EQ(reply.size(), c.length) << c.command;
    // Visible prints NULs and high bytes as \x escapes in the failure message.
    EXPECT_EQ(reply, c.unset) << c.command << " gave " << Visible(reply);
  }
}

TEST(ReplyTable, ReadingCommandsAnswerTheSettingsOfASetUpTracker) {
  for (const ReadingCase& c : ReadingCases()) {
    TrackerModel tracker({.filled = true});
    const std::string reply = Ask(tracker, c.command);
    EXPECT_EQ(reply.size(), c.length) << c.command;
    EXPECT_EQ(reply, c.filled) << c.command << " gave " << Visible(reply);
  }
}

TEST(ReplyTable, SettingCommandsAnswerTheirAcknowledgementEchoOrNumber) {
  for (bool filled : {false, true}) {
    for (const SettingCase& c : SettingCases()) {
      TrackerModel tracker({.filled = filled});
      const std::string reply = Ask(tracker, c.command);
      EXPECT_EQ(reply, c.reply) << Visible(c.command) << " gave " << Visible(reply);
    }
  }
}

TEST(ReplyTable, LengthsAgreeWithTheFirmwaresCommandTable) {
  for (const ReadingCase& c : ReadingCases()) {
    // The firmware's table is looked up by the name before the first comma or "$"; for a setting,
    // the expected length is the size of its reply, e.g. 6 for SET_OK.
    const CommandInfo* info = FindCommand(CommandName(c.command));
    ASSERT_NE(info, nullptr) << c.command;
    EXPECT_EQ(info->reply_length, c.length) << c.command;
  }
  for (const SettingCase& c : SettingCases()) {
    const CommandInfo* info = FindCommand(CommandName(c.command));
    ASSERT_NE(info, nullptr) << Visible(c.command);
    EXPECT_EQ(info->reply_length, c.reply.size()) << Visible(c.command);
  }
}

TEST(ReplyTable, EveryCommandOfTheFirmwareIsCoveredAbove) {
  std::set<std::string> covered;
  for (const ReadingCase& c : ReadingCases()) covered.insert(CommandName(c.command));
  for (const SettingCase& c : SettingCases()) covered.insert(CommandName(c.command));
  for (const CommandInfo& info : CommandTable()) {
    EXPECT_TRUE(covered.contains(std::string(info.name))) << info.name;
  }
  // The sizes agree only when the cases name no command beyond the table's count, which catches a
  // case the table lacks as long as the table's names are distinct.
  EXPECT_EQ(covered.size(), CommandTable().size());
}

// The version text is cut to 10 bytes or padded with NULs: "RIZE-12.34g" loses its final byte, and
// an empty version gives ten NULs.
TEST(ReplyTable, VersionTextIsCutOrPaddedToTenBytes) {
  const struct {
    std::string version;
    std::string reply;
  } cases[] = {
      {"REDA-2.1g", "REDA-2.1g"s + Nul(1)},
      {"RIZE-3.6g", "RIZE-3.6g"s + Nul(1)},
      {"RIZE-12.34g", "RIZE-12.34"},
      {"", Nul(10)},
  };
  for (const auto& c : cases) {
    TrackerModel tracker({.version = c.version});
    EXPECT_EQ(Ask(tracker, "FL_READ_VERSION$"), c.reply) << c.version;
  }
}

// Lower case, a shortened name, an unknown name, a bare "$", an argument on a reading command, a
// setting command without arguments, and a leading space all go unanswered.
TEST(ReplyTable, NamesOfOtherSpellingOrShapeGetNoReply) {
  for (std::string command :
       {"fl_read_version$", "FL_READ_VERSIO$", "FOO$", "$", "FL_READ_VERSION,$", "GSM_GET_PIN,1$",
        "GSM_SET_PIN$", " GSM_GET_PIN$"}) {
    TrackerModel tracker({.filled = true});
    EXPECT_EQ(Ask(tracker, command), "") << command;
    // Each one is still recorded whole as a single received command.
    EXPECT_THAT(tracker.received(), ::testing::ElementsAre(command));
  }
}

}  // namespace
}  // namespace pelicon::sim
