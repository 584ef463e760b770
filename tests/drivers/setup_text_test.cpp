// Simulated trackers and their faults as the simulator's options and the D2XX-compatible library's
// variable write them.

#include "sim/setup_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pelicon::sim {
namespace {

// Each text goes through ParseFaultOrder; the fields are compared only for valid rows, and the
// values in invalid rows are placeholders that are never read.
TEST(SetupTextTest, FaultOrders) {
  struct Case {
    const char* text;
    bool valid;
    const char* command;
    FaultKind kind;
    // The count after "short-"; plain "short" gives 1, and "short-3:2" gives 3.
    std::size_t missing;
    // The count after ':'; no suffix gives 1 and ":always" gives kAlways.
    int times;
  };
  // Refusals cover a missing '=', an empty command or kind, an unknown kind, "short-" with no
  // count or a count of 0, and a suffix that is not a positive whole number (0, -1, "2x" or
  // empty).
  const Case cases[] = {
      {"GSM_GET_APN=silence", true, "GSM_GET_APN", FaultKind::kSilence, 0, 1},
      {"FL_GET_RATE=short", true, "FL_GET_RATE", FaultKind::kShortReply, 1, 1},
      {"FL_GET_RATE=short-3:2", true, "FL_GET_RATE", FaultKind::kShortReply, 3, 2},
      {"FL_GET_NCOUNT=garbage:always", true, "FL_GET_NCOUNT", FaultKind::kGarbage, 0, kAlways},
      {"GSM_SET_PIN=refusal:10", true, "GSM_SET_PIN", FaultKind::kRefusal, 0, 10},
      {"GSM_GET_APN", false, "", FaultKind::kSilence, 0, 0},
      {"=silence", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=loud", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=short-", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=short-0", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=silence:0", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=silence:-1", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=silence:2x", false, "", FaultKind::kSilence, 0, 0},
      {"GSM_GET_APN=silence:", false, "", FaultKind::kSilence, 0, 0},
      // A fault for a command the tracker does not know, or spelt otherwise, would never fire.
      {"NOPE=silence", false, "", FaultKind::kSilence, 0, 0},
      {"fl_read_version=silence", false, "", FaultKind::kSilence, 0, 0},
      {"FL_READ_VERSION$=silence", false, "", FaultKind::kSilence, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto order = ParseFaultOrder(c.text);
    // ASSERT inside the loop ends the whole test at the first wrong validity, so the cases after
    // it go unchecked.
    ASSERT_EQ(order.has_value(), c.valid);
    if (!order) continue;
    EXPECT_EQ(order->command, c.command);
    EXPECT_EQ(order->fault.kind, c.kind);
    EXPECT_EQ(order->fault.missing, c.missing);
    EXPECT_EQ(order->times, c.times);
  }
}

// Entries are split on ';' and their fields on ':', in the order serial, description, version,
// state; empty entries such as ";;" are skipped.
TEST(SetupTextTest, TrackerLists) {
  struct Case {
    const char* text;
    // A field that is left out takes its default: "00042" alone gets the default description, the
    // version RIZE-3.6g and unset, and "7:Other" keeps only the default version.
    std::vector<std::string> trackers;  // "serial|description|version|filled", or empty: refused
    bool valid;
  };
  // An empty field between colons stays empty rather than taking the default, as
  // "00042::RIZE-2.0g" shows. Refused are a state other than filled or unset, a fifth field, an
  // empty serial and a repeated serial. An empty text gives an empty list, not an error.
  const Case cases[] = {
      {"00042:Quorvanta:RIZE-3.6g:filled;00107:VESPALINE:REDA-3.3g:unset",
       {"00042|Quorvanta|RIZE-3.6g|1", "00107|VESPALINE|REDA-3.3g|0"}, true},
      {"00042", {"00042|Quorvanta|RIZE-3.6g|0"}, true},
      {"7:Other", {"7|Other|RIZE-3.6g|0"}, true},
      {";;00042::RIZE-2.0g;", {"00042||RIZE-2.0g|0"}, true},
      {"", {}, true},
      {"00042:Quorvanta:RIZE-3.6g:yes", {}, false},
      {"00042:a:b:filled:extra", {}, false},
      {":Quorvanta", {}, false},
      {"00042;00107;00042", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto trackers = ParseTrackerList(c.text, &error);
    ASSERT_EQ(trackers.has_value(), c.valid);
    if (!trackers) {
      // Every refusal must give a reason through error.
      EXPECT_FALSE(error.empty());
      continue;
    }
    std::vector<std::string> seen;
    for (const TrackerSetup& t : *trackers) {
      seen.push_back(t.serial + "|" + t.description + "|" + t.version + "|" + (t.filled ? "1" : "0"));
    }
    EXPECT_THAT(seen, ::testing::ElementsAreArray(c.trackers));
  }
}

// Printable ASCII, including space and '~', is kept, and a backslash is doubled. Every other byte,
// whether a control byte, DEL or anything from 0x80 up, is written as \x with two uppercase hex
// digits, so "\0\n" becomes "\x00\x0A".
TEST(SetupTextTest, EscapedBytes) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"GSM_GET_APN$", "GSM_GET_APN$"},
      {"GSM_SET_SMS,1,\xFA" "9125553311$", "GSM_SET_SMS,1,\\xFA9125553311$"},
      {"a\\b", "a\\\\b"},
      {"\0\n\x7F \x1F~"s, "\\x00\\x0A\\x7F \\x1F~"},
      {"\xC0\xFF", "\\xC0\\xFF"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeBytes(c.bytes), c.text);
}

}  // namespace
}  // namespace pelicon::sim
