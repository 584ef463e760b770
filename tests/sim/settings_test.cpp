// Settings written by SET commands are what the GET commands read back, and what tests of the
// program can look at, including those the tracker never reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim_helpers.h"

namespace pelicon::sim {
namespace {

using namespace std::string_literals;
using testing::Ask;
using testing::Nul;
using testing::Visible;

// A SET command, the GET command that reads that setting back, and the exact bytes of the GET
// reply.
struct RoundTrip {
  std::string set;
  std::string get;
  std::string reply;
};

// Lets gtest name a failing case; Visible is needed because some commands carry NUL or 0xFF bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << Visible(c.set) << " then " << c.get; }

class SetThenGet : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SetThenGet, ReadsBackWhatWasSet) {
  for (bool filled : {false, true}) {
    TrackerModel tracker({.filled = filled});
    // Ask takes the whole queue, so the SET's acknowledgement does not mix into the GET reply
    // below. The reply is the same in both states because the SET overwrites any workshop value.
    Ask(tracker, GetParam().set);
    const std::string reply = Ask(tracker, GetParam().get);
    EXPECT_EQ(reply, GetParam().reply)
        << (filled ? "set up: " : "never set up: ") << Visible(reply);
  }
}

// Each GET reply keeps its fixed length: the first address is 19 bytes plus 11 NULs, making 30,
// and the APN text fills 28 of 80 bytes. Numbers come back little-endian: 300 as 2C 01 00 00,
// 70000 as 70000 − 65536 = 4464, which is 0x1170, an empty number as 0, and −2 as FE FF FF FF.
// "12\0\xFF" and "3" are split because a hex escape would otherwise absorb the 3. Setting 0xFF on
// AKKNUM or TELUP1 reads back as the never-set-up "EMPTY" form.
INSTANTIATE_TEST_SUITE_P(
    Tracker, SetThenGet,
    ::testing::Values(
        RoundTrip{"GSM_SET_IP_PORT,\"192.0.2.77\",\"9000\"$", "GSM_GET_IP_PORT$",
                  "\"192.0.2.77\",\"9000\"" + Nul(11)},
        // A quote inside a field is kept; the fields split at the quote-comma-quote.
        RoundTrip{"GSM_SET_IP_PORT,\"a\"b\",\"1\"$", "GSM_GET_IP_PORT$",
                  "\"a\"b\",\"1\"" + Nul(21)},
        // A field longer than the reply is cut at its end.
        RoundTrip{"GSM_SET_IP_PORT,\"server.example.net\",\"123456789\"$", "GSM_GET_IP_PORT$",
                  "\"server.example.net\",\"12345678"},
        // The firmware prints a text it does not have as (null).
        RoundTrip{"GSM_SET_APN,\"internet\",\"\",\"\"$", "GSM_GET_APN$",
                  "\"internet\",\"(null)\",\"(null)\"" + Nul(52)},
        RoundTrip{"GSM_SET_APN,\"internet.beeline.ru\",\"beeline\",\"beeline\"$", "GSM_GET_APN$",
                  "\"internet.beeline.ru\",\"beeline\",\"beeline\"" + Nul(39)},
        RoundTrip{"GSM_SET_PIN,4321$", "GSM_GET_PIN$", "4321"},
        RoundTrip{"GSM_SET_PIN,12$", "GSM_GET_PIN$", "12\0\0"s},
        RoundTrip{"GSM_SET_PASSWORD,abc     $", "GSM_GET_PASSWORD$", "abc     "},
        RoundTrip{"GSM_SET_TELNUM,$", "GSM_GET_TELNUM$", Nul(20)},
        RoundTrip{"GSM_SET_TELNUM,+7999000112233445566778$", "GSM_GET_TELNUM$",
                  "+7999000112233445566"},
        RoundTrip{"GSM_SET_TELNUM,12\0\xFF"
                  "3$"s,
                  "GSM_GET_TELNUM$",
                  "12\0\xFF"
                  "3"s +
                      Nul(15)},
        RoundTrip{"GSM_SET_AKKNUM,+7999$", "GSM_GET_AKKNUM$", "+7999" + Nul(11)},
        RoundTrip{"GSM_SET_AKKNUM,\xFF$", "GSM_GET_AKKNUM$", "EMPTY" + Nul(11)},
        RoundTrip{"GSM_SET_TELUP1,\xFF$", "GSM_GET_TELUP1$", "EMPTY" + Nul(11)},
        RoundTrip{"GSM_SET_TELUP2,+7123$", "GSM_GET_TELUP2$", "+7123" + Nul(11)},
        RoundTrip{"FL_SET_RATE,300,0$", "FL_GET_RATE$", "\x2C\x01\0\0"s},
        // A period past 16 bits wraps, as the firmware keeps 16 bits.
        RoundTrip{"FL_SET_RATE,70000,0$", "FL_GET_RATE$", "\x70\x11\0\0"s},
        RoundTrip{"FL_SET_RATE,,0$", "FL_GET_RATE$", "\0\0\0\0"s},
        RoundTrip{"GSM_SET_PERIODSEND,86400$", "GSM_GET_PERIODSEND$", "\x80\x51\x01\0"s},
        RoundTrip{"GSM_SET_PERIODSEND,-2$", "GSM_GET_PERIODSEND$", "\xFE\xFF\xFF\xFF"},
        RoundTrip{"FL_SET_ADD_R,1000$", "FL_GET_ADD_R$", "\xE8\x03"},
        RoundTrip{"FL_SET_COUNT_R,15$", "FL_GET_COUNT_R$", "\x0F\0"s},
        RoundTrip{"FL_CHANGE_NTEMP,0,1$", "FL_GET_NTEMP$", "NTEMP=0,1"},
        RoundTrip{"FL_CHANGE_NCOUNT,1,0$", "FL_GET_NCOUNT$", "NCOUNT=1,0"},
        RoundTrip{"FL_CHANGE_NDIST,0$", "FL_GET_NDIST$", "NDIST=0"},
        RoundTrip{"FL_CHANGE_NDIST,1$", "FL_GET_NDIST$", "NDIST=1"}));

// No GET reports these settings, so they are checked through settings(). The byte after the slot
// number becomes the report's code and the rest becomes its number. Slot 1 lands at index 0, and a
// lone NUL gives code 0 with an empty number.
TEST(Settings, InputReportsSerialNumberAndPacketSizeAreKeptThoughNeverReported) {
  TrackerModel tracker;
  Ask(tracker, "GSM_SET_SMS,1,\xFA+79990000001$");
  Ask(tracker, "GSM_SET_SMS,2,\0$"s);
  Ask(tracker, "GSM_SET_SERNUM,00042$");
  Ask(tracker, "GSM_SET_MAXPACKET,0$");

  const TrackerSettings& s = tracker.settings();
  EXPECT_EQ(s.input_reports[0], (InputReport{0xFA, "+79990000001"}));
  EXPECT_EQ(s.input_reports[1], (InputReport{0x00, ""}));
  EXPECT_EQ(s.serial_number, "00042");
  EXPECT_EQ(s.max_packet, 0);
}

// Every field of a tracker never set up equals the default, and the optional fields hold nothing.
TEST(Settings, ATrackerNeverSetUpHasNothingSet) {
  const TrackerModel tracker;
  EXPECT_EQ(tracker.settings(), TrackerSettings{});
  EXPECT_FALSE(tracker.settings().server.has_value());
  EXPECT_FALSE(tracker.settings().input_reports[0].has_value());
}

TEST(Settings, ASetUpTrackerHoldsTheWorkshopConfigurationWithItsOwnSerial) {
  // The workshop configuration takes the serial given in the options.
  const TrackerModel tracker({.serial = "31337", .filled = true});
  const TrackerSettings& s = tracker.settings();
  EXPECT_EQ(s, FilledSettings("31337"));
  EXPECT_EQ(s.serial_number, "31337");
  EXPECT_EQ(s.server, (ServerAddress{"192.0.2.10", "2225"}));
  EXPECT_EQ(s.access_point, (AccessPoint{"internet.mts.ru", "mts", "kqz"}));
  EXPECT_EQ(s.pin, "1234");
  EXPECT_EQ(s.server_password->size(), 8u);
}

// Unquoted fields, a missing port, an APN of only two fields, slot 3, an empty report and a
// missing comma each get SET_ER, and the workshop settings stay whole.
TEST(Settings, MalformedSettingsAreRefusedAndChangeNothing) {
  for (std::string command : {"GSM_SET_IP_PORT,192.0.2.1,2225$", "GSM_SET_IP_PORT,\"192.0.2.1\"$",
                              "GSM_SET_APN,\"a\",\"b\"$", "GSM_SET_SMS,3,\xFF$", "GSM_SET_SMS,1,$",
                              "GSM_SET_SMS,1\xFF$"}) {
    TrackerModel tracker({.filled = true});
    EXPECT_EQ(Ask(tracker, command), "SET_ER") << Visible(command);
    EXPECT_EQ(tracker.settings(), FilledSettings("00042")) << Visible(command);
  }
}

TEST(Settings, FlagsOfAnotherShapeAreLeftAsTheyWere) {
  TrackerModel tracker({.filled = true});
  // NCOUNT takes two flags; given only one, the tracker answers with its current flags unchanged.
  EXPECT_EQ(Ask(tracker, "FL_CHANGE_NCOUNT,1$"), "NCOUNT=0,1");
  EXPECT_EQ(tracker.settings().cumulative_counters, filled::kCumulativeCounters);
}

TEST(Settings, CommandsMayArriveInPiecesOrSeveralAtOnce) {
  TrackerModel tracker({.filled = true});
  tracker.Receive("GSM_GET_");
  // Until a "$" arrives, nothing counts as a command, so nothing is answered or recorded.
  EXPECT_EQ(tracker.queued(), 0u);
  EXPECT_TRUE(tracker.received().empty());
  // Pieces join across calls, and one piece may finish one command and start the next.
  tracker.Receive("PIN$FL_GET_ND");
  tracker.Receive("IST$GSM_SET_PIN,9999$GSM_GET_PIN$");
  // Replies queue in command order, 4 + 7 + 6 + 4 = 21 bytes, and SET_PIN takes effect before the
  // GET that follows it in the same piece.
  EXPECT_EQ(tracker.Send(100), "1234NDIST=1SET_OK9999");
  EXPECT_THAT(tracker.received(), ::testing::ElementsAre("GSM_GET_PIN$", "FL_GET_NDIST$",
                                                         "GSM_SET_PIN,9999$", "GSM_GET_PIN$"));
}

}  // namespace
}  // namespace pelicon::sim
