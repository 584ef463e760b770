// Faults scripted per command: what the host receives and whether the tracker took the setting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim_helpers.h"

namespace pelicon::sim {
namespace {

using namespace std::string_literals;
using testing::Ask;
using testing::CommandName;
using testing::Nul;
using testing::Visible;

// One fault scripted on one command, and the exact bytes Ask should then return.
struct FaultCase {
  const char* what;
  std::string command;
  Fault fault;
  std::string reply;
  bool pin_taken;  // for GSM_SET_PIN,4321$: whether the tracker now holds 4321
};

// Lets googletest print a failing case by its description.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class OneFault : public ::testing::TestWithParam<FaultCase> {};

// The fault is keyed by the command's name without arguments, as FL_SET_RATE is for
// FL_SET_RATE,60,0$.
TEST_P(OneFault, ChangesTheReplyOfItsCommandOnce) {
  const FaultCase& c = GetParam();
  TrackerModel tracker({.filled = true});
  tracker.InjectFault(CommandName(c.command), c.fault);

  const std::string reply = Ask(tracker, c.command);
  EXPECT_EQ(reply, c.reply) << Visible(reply);
  if (c.command.starts_with("GSM_SET_PIN")) {
    EXPECT_EQ(tracker.settings().pin, c.pin_taken ? "4321" : "1234");
  }
  // The next occurrence is answered as usual.
  TrackerModel plain({.filled = true});
  EXPECT_EQ(Ask(tracker, c.command), Ask(plain, c.command));
}

// Each case's what becomes its test name, so it must be unique and made of letters, digits and
// underscores.
std::string NameOfCase(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.what; }

// Silence and Refusal leave the PIN unchanged, while ShortReply, Garbage and CustomReply still
// apply it. ShortReply drops one byte from the end by default, and asking for more bytes than the
// reply has leaves nothing. On a command the tracker does not know, only CustomReply produces
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Tracker, OneFault,
    ::testing::Values(
        FaultCase{"SilenceLeavesTheSettingAlone", "GSM_SET_PIN,4321$", Fault::Silence(), "", false},
        FaultCase{"ShortReplyStillTakesTheSetting", "GSM_SET_PIN,4321$", Fault::ShortReply(),
                  "SET_O", true},
        FaultCase{"GarbageStillTakesTheSetting", "GSM_SET_PIN,4321$", Fault::Garbage(),
                  "\x9C#\x17~\x9C#", true},
        FaultCase{"RefusalLeavesTheSettingAlone", "GSM_SET_PIN,4321$", Fault::Refusal(), "SET_ER",
                  false},
        FaultCase{"CustomReplyStillTakesTheSetting", "GSM_SET_PIN,4321$",
                  Fault::CustomReply("SET_OKSET_OK"), "SET_OKSET_OK", true},
        FaultCase{"ShortReplyOfManyBytes", "GSM_GET_IP_PORT$", Fault::ShortReply(11),
                  "\"192.0.2.10\",\"2225\"", false},
        FaultCase{"ShortReplyOfMoreThanTheReply", "FL_GET_RATE$", Fault::ShortReply(9), "", false},
        FaultCase{"GarbageOfAKeywordReply", "FL_GET_NCOUNT$", Fault::Garbage(),
                  "\x9C#\x17~\x9C#\x17~\x9C#", false},
        FaultCase{"RefusedVersion", "FL_READ_VERSION$", Fault::Refusal(), "ERROR" + Nul(5), false},
        FaultCase{"RefusedNumber", "FL_SET_RATE,60,0$", Fault::Refusal(), "ERRO", false},
        FaultCase{"RefusedEcho", "GSM_SET_MAXPACKET,0$", Fault::Refusal(), "E", false},
        FaultCase{"ForeignVersion", "FL_READ_VERSION$", Fault::CustomReply("XXXX-3.6g"s + Nul(1)),
                  "XXXX-3.6g"s + Nul(1), false},
        FaultCase{"CustomReplyToAnUnknownCommand", "FL_SELF_TEST$", Fault::CustomReply("OK"), "OK",
                  false},
        FaultCase{"OtherFaultsOnAnUnknownCommandStaySilent", "FL_SELF_TEST$", Fault::Garbage(), "",
                  false}),
    NameOfCase);

TEST(Faults, ARefusedNumberIsNotTaken) {
  TrackerModel tracker({.filled = true});
  tracker.InjectFault("FL_SET_RATE", Fault::Refusal());
  Ask(tracker, "FL_SET_RATE,60,0$");
  // record_period keeps the value the filled setup gave it.
  EXPECT_EQ(tracker.settings().record_period, filled::kRecordPeriod);
}

// Faults queue per command in the order injected: two silences, then one short reply, then the
// plain answer. The five silences on GSM_GET_PASSWORD never touch GSM_GET_PIN.
TEST(Faults, ScriptedFaultsFollowEachOtherForTheirCounts) {
  TrackerModel tracker({.filled = true});
  tracker.InjectFault("GSM_GET_PIN", Fault::Silence(), 2);
  tracker.InjectFault("GSM_GET_PIN", Fault::ShortReply(), 1);
  tracker.InjectFault("GSM_GET_PASSWORD", Fault::Silence(), 5);

  std::vector<std::string> replies;
  for (int i = 0; i < 4; ++i) replies.push_back(Ask(tracker, "GSM_GET_PIN$"));
  EXPECT_THAT(replies, ::testing::ElementsAre("", "", "123", "1234"));
}

// kAlways never runs out and matches the command with any arguments. It leaves other commands
// alone, and ClearFaults removes it.
TEST(Faults, AFaultForAlwaysNeverWearsOff) {
  TrackerModel tracker({.filled = true});
  tracker.InjectFault("GSM_SET_SMS", Fault::Refusal(), kAlways);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Ask(tracker, "GSM_SET_SMS,1,\xFF$"), "SET_ER");
    EXPECT_EQ(Ask(tracker, "GSM_SET_SMS,2,\xFF$"), "SET_ER");
  }
  EXPECT_EQ(Ask(tracker, "GSM_SET_PIN,1$"), "SET_OK");
  tracker.ClearFaults();
  EXPECT_EQ(Ask(tracker, "GSM_SET_SMS,1,\xFF$"), "SET_OK");
}

// A count of 0 adds no fault at all.
TEST(Faults, NoOccurrencesMeansNoFault) {
  TrackerModel tracker({.filled = true});
  tracker.InjectFault("GSM_GET_PIN", Fault::Silence(), 0);
  EXPECT_EQ(Ask(tracker, "GSM_GET_PIN$"), "1234");
}

// With this version the tracker does not answer FL_GET_ADD_R. A Garbage fault is used up with no
// reply, while a CustomReply is still sent.
TEST(Faults, FaultsOnAnOlderFirmwaresUnknownCommandAreUsedUpSilently) {
  TrackerModel tracker({.version = "RIZE-2.1g", .filled = true});
  tracker.InjectFault("FL_GET_ADD_R", Fault::Garbage());
  EXPECT_EQ(Ask(tracker, "FL_GET_ADD_R$"), "");
  tracker.InjectFault("FL_GET_ADD_R", Fault::CustomReply("\x01\x02"));
  EXPECT_EQ(Ask(tracker, "FL_GET_ADD_R$"), "\x01\x02");
}

}  // namespace
}  // namespace pelicon::sim
