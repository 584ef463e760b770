// Commands that came with later firmware get no reply from an older tracker, and change nothing.

#include <gtest/gtest.h>

#include "sim_helpers.h"

namespace pelicon::sim {
namespace {

using testing::Ask;

// A command that only some firmware versions answer, a version that gives no reply, a version that
// answers, and the length of its reply.
struct Gate {
  std::string command;
  std::string older;  // the last version without the command
  std::string newer;  // the first version with it
  std::size_t reply_length;
};

void PrintTo(const Gate& gate, std::ostream* os) {
  *os << testing::Visible(gate.command) << " from " << gate.newer;
}

class VersionGate : public ::testing::TestWithParam<Gate> {};

TEST_P(VersionGate, OlderFirmwareIsSilentAndNewerAnswers) {
  const Gate& gate = GetParam();
  TrackerModel older({.version = gate.older, .filled = true});
  // The older tracker answers nothing and keeps its workshop settings, yet the command is still
  // recorded as received.
  EXPECT_EQ(Ask(older, gate.command), "") << gate.older;
  EXPECT_EQ(older.settings(), FilledSettings("00042"));
  EXPECT_EQ(older.received().size(), 1u);

  TrackerModel newer({.version = gate.newer, .filled = true});
  // The lengths match the reply tables: 6 for SET_OK, and the echo or number sizes for NCOUNT,
  // NTEMP, ADD_R and COUNT_R.
  EXPECT_EQ(Ask(newer, gate.command).size(), gate.reply_length) << gate.newer;
}

INSTANTIATE_TEST_SUITE_P(
    Tracker, VersionGate,
    ::testing::Values(Gate{"FL_GET_ADD_R$", "RIZE-2.9g", "RIZE-3.0g", 2},
                      Gate{"FL_SET_ADD_R,5$", "REDA-2.1g", "REDA-3.0g", 2},
                      Gate{"FL_GET_COUNT_R$", "RIZE-2.9g", "RIZE-3.0g", 2},
                      Gate{"FL_SET_COUNT_R,5$", "RIZE-2.9g", "RIZE-3.0g", 2},
                      Gate{"FL_GET_NCOUNT$", "RIZE-3.2g", "RIZE-3.3g", 10},
                      Gate{"FL_CHANGE_NCOUNT,1,1$", "RIZE-3.2g", "RIZE-3.3g", 10},
                      Gate{"GSM_GET_AKKNUM$", "RIZE-3.2g", "RIZE-3.3g", 16},
                      Gate{"GSM_SET_AKKNUM,\xFF$", "RIZE-3.2g", "RIZE-3.3g", 6},
                      Gate{"FL_GET_NTEMP$", "RIZE-3.5g", "RIZE-3.6g", 9},
                      Gate{"FL_CHANGE_NTEMP,0,0$", "RIZE-3.5g", "RIZE-3.6g", 9},
                      Gate{"GSM_GET_TELUP1$", "RIZE-3.5g", "RIZE-3.6g", 16},
                      Gate{"GSM_SET_TELUP1,\xFF$", "RIZE-3.5g", "RIZE-3.6g", 6},
                      Gate{"GSM_GET_TELUP2$", "RIZE-3.5g", "RIZE-4.0g", 16},
                      Gate{"GSM_SET_TELUP2,1$", "RIZE-3.5g", "RIZE-3.6g", 6}));

// Going by these cases, a version with a dotted pair of digits after the dash gives the two digits
// as one number, with or without the closing letter; without that pair the number is 0.
TEST(VersionGate, FirmwareNumberComesFromTheVersionText) {
  const struct {
    std::string version;
    int number;
  } cases[] = {{"RIZE-3.6g", 36}, {"REDA-2.1g", 21}, {"RIZE-4.0g", 40},
               {"RIZE-3.6", 36},  {"RIZE-3g", 0},    {"garbage", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TrackerModel({.version = c.version}).firmware_number(), c.number) << c.version;
  }
}

// With number 0, the gated commands shown here (ADD_R, AKKNUM, NTEMP) stay silent while the basic
// commands still answer.
TEST(VersionGate, FirmwareWithoutANumberStillAnswersTheBasicCommands) {
  TrackerModel tracker({.version = "garbage", .filled = true});
  // The length-taking constructor keeps the three NULs that pad "garbage" to 10 bytes.
  EXPECT_EQ(Ask(tracker, "FL_READ_VERSION$"), std::string("garbage\0\0\0", 10));
  EXPECT_EQ(Ask(tracker, "GSM_GET_PIN$"), "1234");
  EXPECT_EQ(Ask(tracker, "FL_SET_ADD_R,5$"), "");
  EXPECT_EQ(Ask(tracker, "GSM_GET_AKKNUM$"), "");
  EXPECT_EQ(Ask(tracker, "FL_GET_NTEMP$"), "");
}

}  // namespace
}  // namespace pelicon::sim
