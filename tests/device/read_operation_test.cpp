/*
 * Tests ReadConfiguration against a simulated tracker. They check which commands go out for each
 * firmware version and how the replies fill TrackerFields. They also check the status, colour and
 * tones that feedback shows. Each test plugs a tracker model, may inject faults on named commands,
 * runs a read, and then inspects the commands the model received, the pauses recorded by the clock
 * and the port's open and close counters. A read that stops partway keeps the fields that earlier
 * steps filled. Table-driven tests build a fresh SimBus and Link for each case but share the
 * fixture's clock and feedback, so they reset fields and feedback events themselves.
 */
#include "device/read_operation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/settings_table.h"
#include "device/operation_fixture.h"
#include "sim/faults.h"

namespace pelicon::device {
namespace {

using config::InputMode;
using config::TrackerFields;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace std::string_literals;
using text::Cp1251;
namespace filled = sim::filled;

// Status after a complete read. Tests compare feedback.status to it byte for byte.
const char* const kRead = "Данные успешно считаны из устройства";
// Status when the tracker reports unset settings. It is preceded by "red" and "size 12" events and
// followed by the final tone and a return to black.
const char* const kNotConfigured =
    "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\"";

// Adds plugging, reading and port-closing helpers to OperationFixture. All of them act on the
// fixture's own bus, link and fields.
class ReadTest : public testing::OperationFixture {
 protected:
  // Plugs serial "00042" with its settings filled (the last member is true). The version string
  // defaults to the one parsed as 36. The model is returned so a test can inject faults or edit
  // settings before Read.
  sim::TrackerModel& PlugFilled(const std::string& version = "RIZE-3.6g") {
    return Plug({"00042", "Quorvanta", version, true});
  }
  // Reads into the fixture's fields. Two Read calls in one test therefore share the same fields
  // and feedback.
  ReadOutcome Read() { return ReadConfiguration(link, clock, feedback, fields); }
  // Every read, successful or not, must leave the port closed, with as many closes as opens and no
  // port call made after closing.
  void ExpectClosed() {
    EXPECT_FALSE(Port().open);
    EXPECT_EQ(Port().opens, Port().closes);
    EXPECT_EQ(Port().calls_after_close, 0);
  }

  // Default-constructed for each test. The loops reassign it per case so values from an earlier
  // case cannot satisfy a later check.
  TrackerFields fields;
};

// For each version, checks the exact order of commands asked and which setting groups config
// reports as supported.
TEST_F(ReadTest, TheVersionDecidesWhichSettingsAreAskedAndWhichControlsWork) {
  // These five commands open every read, in this order, whatever the version.
  const std::vector<std::string> always_first = {"FL_READ_VERSION", "GSM_GET_IP_PORT", "GSM_GET_APN",
                                                 "FL_GET_RATE", "GSM_GET_PERIODSEND"};
  // version is the string the tracker reports, number is what it must parse to, then lists the
  // commands after always_first, and gates gives the expected support of four setting groups at
  // that number.
  struct Case {
    const char* version;
    int number;
    std::vector<std::string> then;
    struct {
      bool inputs_panel, analog_and_counter_time, counters_and_akk_number, periodic_and_voice;
    } gates;
  };
  // Each newer version adds commands. For example, 30 inserts FL_GET_ADD_R and FL_GET_COUNT_R
  // before GSM_GET_PIN, and 36 adds NTEMP and the two TELUP commands.
  const Case cases[] = {
      {"RIZE-2.0g", 20,
       {"GSM_GET_PIN", "GSM_GET_PASSWORD", "GSM_GET_TELNUM", "FL_GET_NDIST"},
       {false, false, false, false}},
      {"REDA-2.1g", 21,
       {"GSM_GET_PIN", "GSM_GET_PASSWORD", "GSM_GET_TELNUM", "FL_GET_NDIST"},
       {true, false, false, false}},
      {"RIZE-3.0g", 30,
       {"FL_GET_ADD_R", "FL_GET_COUNT_R", "GSM_GET_PIN", "GSM_GET_PASSWORD", "GSM_GET_TELNUM",
        "FL_GET_NDIST"},
       {true, true, false, false}},
      {"RIZE-3.3g", 33,
       {"FL_GET_ADD_R", "FL_GET_NCOUNT", "FL_GET_COUNT_R", "GSM_GET_PIN", "GSM_GET_PASSWORD",
        "GSM_GET_AKKNUM", "GSM_GET_TELNUM", "FL_GET_NDIST"},
       {true, true, true, false}},
      {"RIZE-3.6g", 36,
       {"FL_GET_ADD_R", "FL_GET_NCOUNT", "FL_GET_NTEMP", "FL_GET_COUNT_R", "GSM_GET_PIN",
        "GSM_GET_PASSWORD", "GSM_GET_AKKNUM", "GSM_GET_TELUP1", "GSM_GET_TELUP2", "GSM_GET_TELNUM",
        "FL_GET_NDIST"},
       {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // A fresh bus per case keeps the received list and the port record of one version out of the
    // next.
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    sim::TrackerModel& tracker = fresh_bus.Plug({"00042", "Quorvanta", c.version, true});
    fields = TrackerFields();
    const ReadOutcome outcome = ReadConfiguration(fresh_link, clock, feedback, fields);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.firmware_version, c.number);
    std::vector<std::string> expected = always_first;
    expected.insert(expected.end(), c.then.begin(), c.then.end());
    // Commands are compared by name only, in exact order, so a missing, extra or reordered step
    // fails.
    EXPECT_THAT(Names(tracker.received()), ElementsAreArray(expected));
    using config::SettingId;
    // supported answers for this case's parsed version number.
    const auto supported = [&c](SettingId id) { return config::SupportedBy(id, c.number); };
    // The inputs panel is a plain threshold on the version number. From the cases, 20 falls below
    // kInputsPanelSince and 21 does not.
    EXPECT_EQ(c.number >= config::kInputsPanelSince, c.gates.inputs_panel);
    for (const SettingId id : {SettingId::kAnalogPeriod, SettingId::kCounterPeriod}) {
      EXPECT_EQ(supported(id), c.gates.analog_and_counter_time);
    }
    for (const SettingId id :
         {SettingId::kInput1Cumulative, SettingId::kInput2Cumulative, SettingId::kBatteryPhone}) {
      EXPECT_EQ(supported(id), c.gates.counters_and_akk_number);
    }
    for (const SettingId id : {SettingId::kInput1Periodic, SettingId::kInput2Periodic,
                               SettingId::kAnswerPhone1, SettingId::kAnswerPhone2}) {
      EXPECT_EQ(supported(id), c.gates.periodic_and_voice);
    }
    EXPECT_EQ(feedback.status, kRead);
    EXPECT_FALSE(feedback.red);
    // The port record is kept per serial number, so it can be checked after the read has returned.
    EXPECT_FALSE(fresh_bus.Record("00042").open);
  }
}

// Checks that each setting of a filled tracker lands in its field as code page 1251 text and that
// numbers are converted to decimal strings.
TEST_F(ReadTest, EverySettingOfASetUpTrackerReachesItsField) {
  PlugFilled();
  const ReadOutcome outcome = Read();
  ASSERT_TRUE(outcome.ok);
  // This is true only when FL_GET_NDIST answered. A silent NDIST step clears it without failing
  // the read.
  EXPECT_TRUE(outcome.write_method_read);
  EXPECT_EQ(fields.server_address, Cp1251(filled::kServerAddress));
  EXPECT_EQ(fields.server_port, Cp1251(filled::kServerPort));
  EXPECT_EQ(fields.apn, Cp1251(filled::kApn));
  EXPECT_EQ(fields.apn_user, Cp1251(filled::kApnUser));
  EXPECT_EQ(fields.apn_password, Cp1251(filled::kApnPassword));
  EXPECT_EQ(fields.recording_period, Cp1251(std::to_string(filled::kRecordPeriod)));
  EXPECT_EQ(fields.sending_period, Cp1251(std::to_string(filled::kSendPeriod)));
  EXPECT_EQ(fields.analog_period, Cp1251(std::to_string(filled::kAnalogPeriod)));
  EXPECT_EQ(fields.counter_period, Cp1251(std::to_string(filled::kCounterPeriod)));
  EXPECT_EQ(fields.input1_mode, InputMode::kCumulative);  // NCOUNT=0,1
  EXPECT_EQ(fields.input2_mode, InputMode::kPeriodic);    // NTEMP=1,0
  EXPECT_EQ(fields.pin, Cp1251(filled::kPin));
  EXPECT_EQ(fields.server_password, Cp1251(filled::kServerPassword));
  EXPECT_EQ(fields.battery_phone, Cp1251(filled::kBatteryPhone));
  EXPECT_EQ(fields.answer_phone1, Cp1251(filled::kAnswerPhone1));
  EXPECT_EQ(fields.answer_phone2, Cp1251(filled::kAnswerPhone2));
  EXPECT_EQ(fields.phone, Cp1251(filled::kPhone));
  EXPECT_EQ(fields.write_method, 0);  // NDIST=1: recording by time
  // Every command answered on its first try, so the read slept for no retry pauses.
  EXPECT_TRUE(clock.sleeps().empty());
  // A successful read leaves the port's divisor at 3.
  EXPECT_EQ(Port().divisor, 3);
  ExpectClosed();
}

// A required step that fails on all of its ten tries ends the read with that step's message.
// Fields filled earlier keep their values.
TEST_F(ReadTest, AStoppingStepThatNeverAnswersEndsTheReadAndKeepsWhatCameBefore) {
  struct Case {
    const char* command;
    sim::Fault fault;
    const char* error;
    std::vector<std::uint32_t> pauses;
  };
  // Ten pauses of 100, one after each failed try.
  const std::vector<std::uint32_t> usual(10, 100);
  // Builds 19 pauses of 100: one for the first try and two for each of the nine later tries (1 + 9
  // × 2).
  std::vector<std::uint32_t> slow;
  for (int i = 0; i < 10; ++i) {
    if (i) slow.push_back(100);
    slow.push_back(100);
  }
  // Garbage on the counter flag commands gives ten pauses of 50. GSM_GET_PASSWORD gives only nine
  // pauses, and the three extra-number steps use the 19-pause pattern.
  const Case cases[] = {
      {"GSM_GET_IP_PORT", sim::Fault::Silence(), "Ошибка чтения IP и порта сервера", usual},
      {"GSM_GET_APN", sim::Fault::ShortReply(1), "Ошибка чтения точки доступа", usual},
      {"FL_GET_RATE", sim::Fault::Silence(), "Ошибка чтения периода записи", usual},
      {"GSM_GET_PERIODSEND", sim::Fault::Silence(), "Ошибка чтения периода отправки", usual},
      {"FL_GET_ADD_R", sim::Fault::ShortReply(1),
       "Ошибка чтения периода записи аналоговых входов", usual},
      {"FL_GET_NCOUNT", sim::Fault::Garbage(), "Ошибка чтения флагов",
       std::vector<std::uint32_t>(10, 50)},
      {"FL_GET_NTEMP", sim::Fault::Garbage(), "Ошибка чтения флагов",
       std::vector<std::uint32_t>(10, 50)},
      {"FL_GET_COUNT_R", sim::Fault::Silence(), "Ошибка чтения периода записи счётчиков", usual},
      {"GSM_GET_PIN", sim::Fault::Silence(), "Ошибка чтения пин-кода", usual},
      {"GSM_GET_PASSWORD", sim::Fault::Silence(), "Ошибка чтения пароля",
       std::vector<std::uint32_t>(9, 100)},
      {"GSM_GET_AKKNUM", sim::Fault::Silence(), "Ошибка чтения дополнительного номера телефона",
       slow},
      {"GSM_GET_TELUP1", sim::Fault::Silence(), "Ошибка чтения дополнительного номера телефона",
       slow},
      {"GSM_GET_TELUP2", sim::Fault::ShortReply(3),
       "Ошибка чтения дополнительного номера телефона", slow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    sim::TrackerModel& tracker = fresh_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
    // kAlways keeps the fault active on every try, so all ten tries fail.
    tracker.InjectFault(c.command, c.fault, sim::kAlways);
    // The clock is shared across cases, so its pauses are cleared to count only this case's.
    clock.ClearSleeps();
    fields = TrackerFields();
    const ReadOutcome outcome = ReadConfiguration(fresh_link, clock, feedback, fields);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.firmware_version, 36);
    EXPECT_EQ(feedback.status, c.error);
    EXPECT_TRUE(feedback.red);
    EXPECT_THAT(clock.sleeps(), ElementsAreArray(c.pauses));
    const auto names = Names(tracker.received());
    // Exactly ten tries of the failing command are expected, and the next check shows nothing was
    // asked after it.
    EXPECT_EQ(std::count(names.begin(), names.end(), c.command), 10);
    EXPECT_EQ(names.back(), c.command);  // nothing asked after it
    EXPECT_FALSE(fresh_bus.Record("00042").open);
    // The port is closed exactly once, even though the read failed.
    EXPECT_EQ(fresh_bus.Record("00042").closes, 1);
    // The server address comes first; it stays in its field unless its own step failed.
    EXPECT_EQ(fields.server_address,
              Cp1251(std::string(c.command) == "GSM_GET_IP_PORT" ? "" : filled::kServerAddress));
  }
}

// A failure of GSM_GET_TELNUM or FL_GET_NDIST only adds a status event. The read still ends ok
// with kRead and is not shown in red.
TEST_F(ReadTest, ThePhoneAndTheRecordingMethodMayFailWithoutSpoilingTheRead) {
  for (const char* command : {"GSM_GET_TELNUM", "FL_GET_NDIST"}) {
    SCOPED_TRACE(command);
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    fresh_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true})
        .InjectFault(command, sim::Fault::Silence(), sim::kAlways);
    fields = TrackerFields();
    // Presetting the phone shows that a failed GSM_GET_TELNUM leaves the field as it was.
    fields.phone = Cp1251("kept");
    // feedback is shared by the cases, so its events are cleared so Contains sees only this read.
    feedback.events.clear();
    const ReadOutcome outcome = ReadConfiguration(fresh_link, clock, feedback, fields);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(feedback.status, kRead);
    EXPECT_FALSE(feedback.red);
    // write_method_read is false only in the case where FL_GET_NDIST was silenced.
    EXPECT_EQ(outcome.write_method_read, std::string(command) != "FL_GET_NDIST");
    if (std::string(command) == "GSM_GET_TELNUM") {
      EXPECT_EQ(fields.phone, Cp1251("kept"));
      EXPECT_THAT(feedback.events, ::testing::Contains("status Ошибка чтения номера телефона"));
    } else {
      EXPECT_THAT(feedback.events, ::testing::Contains("status Ошибка чтения способа записи"));
    }
  }
}

// Checks two outcomes. A version text matching no known form ends the read after one command with
// no pauses. A silent version command is tried ten times.
TEST_F(ReadTest, AnUnknownVersionEndsAtOnceAndASilentOneAfterTenTries) {
  sim::TrackerModel& tracker = PlugFilled();
  // A fault with no count given. The reply text matches no version form.
  tracker.InjectFault("FL_READ_VERSION", sim::Fault::CustomReply("XXXX-3.6g\0"s));
  ReadOutcome outcome = Read();
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.firmware_version.has_value());
  EXPECT_EQ(feedback.status, "Неизвестная версия");
  EXPECT_TRUE(feedback.red);
  // received holds whole commands, "$" included, unlike the names compared elsewhere.
  EXPECT_THAT(tracker.received(), ElementsAre("FL_READ_VERSION$"));
  EXPECT_TRUE(clock.sleeps().empty());
  ExpectClosed();

  // The same tracker and fields are reused. Clearing received limits the count to the second
  // read's commands.
  tracker.ClearReceived();
  // The pauses are not cleared, but the first read slept none, so all ten 100s come from this
  // read.
  tracker.InjectFault("FL_READ_VERSION", sim::Fault::Silence(), sim::kAlways);
  outcome = Read();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(feedback.status, "Ошибка чтения версии устройства");
  EXPECT_EQ(tracker.received().size(), 10u);
  EXPECT_EQ(clock.sleeps(), std::vector<std::uint32_t>(10, 100));
  ExpectClosed();
}

// The tracker answers three commands and then goes silent. The fourth, FL_GET_RATE, fails with its
// own message.
TEST_F(ReadTest, ACablePulledOutMidReadEndsItWithTheStepsMessage) {
  PlugFilled().UnplugAfter(3);  // the version, the server and the access point
  EXPECT_FALSE(Read().ok);
  EXPECT_EQ(feedback.status, "Ошибка чтения периода записи");
  EXPECT_EQ(fields.apn, Cp1251(filled::kApn));  // what came before stays
  ExpectClosed();
}

// When the port cannot open, the status is red, the port counts no opens, and no command is sent.
TEST_F(ReadTest, TheLinkThatCannotOpenIsReported) {
  PlugFilled();
  bus.SetOpenFailure("00042", kFtDeviceNotOpened);
  EXPECT_FALSE(Read().ok);
  EXPECT_EQ(feedback.status, "Ошибка при открытии порта USB");
  EXPECT_TRUE(feedback.red);
  EXPECT_EQ(Port().opens, 0);
}

// With skip_reading set, the version is still parsed and returned, but no setting is asked and no
// field changes.
TEST_F(ReadTest, WithReadingSwitchedOffOnlyTheVersionIsAsked) {
  sim::TrackerModel& tracker = PlugFilled("REDA-3.3g");
  fields.skip_reading = true;
  const TrackerFields before = fields;
  const ReadOutcome outcome = Read();
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.firmware_version, 33);
  EXPECT_THAT(tracker.received(), ElementsAre("FL_READ_VERSION$"));
  // The whole TrackerFields is compared with the copy taken before the read.
  EXPECT_EQ(fields, before);
  EXPECT_EQ(feedback.status, "Параметры не были считаны");
  EXPECT_FALSE(feedback.red);
  ExpectClosed();
}

// The tracker is plugged with its settings unset (the last member is false), and fields are preset
// to see which ones survive.
TEST_F(ReadTest, ANewTrackerIsReportedNotConfiguredInLargeRedTextWithATone) {
  Plug({"00042", "Quorvanta", "RIZE-3.6g", false});
  fields.recording_period = Cp1251("5");
  fields.sending_period = Cp1251("120");
  fields.pin = Cp1251("1111");
  fields.phone = Cp1251("555");
  fields.battery_phone = Cp1251("777");
  const ReadOutcome outcome = Read();
  EXPECT_TRUE(outcome.ok);
  // Unset numbers keep the field, an unset PIN and phone empty it, unset extra numbers keep it.
  EXPECT_EQ(fields.recording_period, Cp1251("5"));
  EXPECT_EQ(fields.sending_period, Cp1251("120"));
  EXPECT_EQ(fields.pin, Cp1251(""));
  EXPECT_EQ(fields.phone, Cp1251(""));
  EXPECT_EQ(fields.battery_phone, Cp1251("777"));
  // An unconfigured tracker gives three short 500/50 tones followed by one 550/100 tone.
  EXPECT_THAT(feedback.Tones(), ElementsAre("tone 500/50", "tone 500/50", "tone 500/50",
                                            "tone 550/100"));
  // The last six events are the colour and size changes around the not-configured status, the
  // closing tone, and the return to black.
  const std::vector<std::string> ending(feedback.events.end() - 6, feedback.events.end());
  EXPECT_THAT(ending, ElementsAre("black", "red", "size 12", std::string("status ") + kNotConfigured,
                                  "tone 550/100", "black"));
  ExpectClosed();
}

// Each case clears one setting in the model. Only some of these make the read report the tracker
// as not configured.
TEST_F(ReadTest, RepliesThatSayASettingWasNeverSet) {
  struct Case {
    const char* what;
    void (*unset)(sim::TrackerSettings&);
    bool not_configured;
    std::vector<std::string> tones;
  };
  // An unset phone or voice number still ends with kRead and no tones. An unset sending period
  // adds a 500/50 tone before the 550/100 one.
  const Case cases[] = {
      {"sending period", [](sim::TrackerSettings& s) { s.send_period.reset(); }, true,
       {"tone 500/50", "tone 550/100"}},
      {"recording period", [](sim::TrackerSettings& s) { s.record_period.reset(); }, true,
       {"tone 550/100"}},
      {"PIN", [](sim::TrackerSettings& s) { s.pin.reset(); }, true, {"tone 550/100"}},
      {"server password", [](sim::TrackerSettings& s) { s.server_password.reset(); }, true,
       {"tone 550/100"}},
      {"phone", [](sim::TrackerSettings& s) { s.phone.reset(); }, false, {}},
      {"voice number", [](sim::TrackerSettings& s) { s.answer_phone1.reset(); }, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    // settings() gives write access to the model just plugged, before any read.
    c.unset(fresh_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true}).settings());
    fields = TrackerFields();
    fields.sending_period = Cp1251("77");
    feedback.events.clear();
    EXPECT_TRUE(ReadConfiguration(fresh_link, clock, feedback, fields).ok);
    EXPECT_EQ(feedback.status, c.not_configured ? kNotConfigured : kRead);
    // Tones are compared as a whole vector, order included.
    EXPECT_EQ(feedback.Tones(), c.tones);
  }
}

// The access point reply is accepted at 40 or 80 bytes and refused at 60 with the access point
// error, whatever the content.
TEST_F(ReadTest, AccessPointRepliesOfFortyAndEightyBytesAreTakenSixtyIsNot) {
  // These 23 characters are padded with NULs up to each tested reply length.
  const std::string fields40 = "\"a.b\",\"(null)\",\"(null)\"";
  struct Case {
    std::size_t length;
    bool taken;
  };
  for (const Case& c : {Case{40, true}, Case{80, true}, Case{60, false}}) {
    SCOPED_TRACE(c.length);
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    std::string reply = fields40;
    // resize pads with NUL bytes to exactly c.length.
    reply.resize(c.length, '\0');
    fresh_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true})
        .InjectFault("GSM_GET_APN", sim::Fault::CustomReply(reply), sim::kAlways);
    fields = TrackerFields();
    // apn_user is preset so the accepted cases show that "(null)" overwrites it with an empty
    // field.
    fields.apn_user = Cp1251("was");
    const ReadOutcome outcome = ReadConfiguration(fresh_link, clock, feedback, fields);
    EXPECT_EQ(outcome.ok, c.taken);
    if (c.taken) {
      EXPECT_EQ(fields.apn, Cp1251("a.b"));
      EXPECT_EQ(fields.apn_user, Cp1251(""));  // "(null)" stands for empty
      EXPECT_EQ(fields.apn_password, Cp1251(""));
    } else {
      EXPECT_EQ(feedback.status, "Ошибка чтения точки доступа");
    }
  }
}

// "(null)" is emptied only in the user and password fields. The access point name itself is shown
// as sent.
TEST_F(ReadTest, AnAccessPointNamedNullIsShownAsItIs) {
  PlugFilled().settings().access_point = sim::AccessPoint{"(null)", "(null)", "u"};
  ASSERT_TRUE(Read().ok);
  EXPECT_EQ(fields.apn, Cp1251("(null)"));
  EXPECT_EQ(fields.apn_user, Cp1251(""));
  EXPECT_EQ(fields.apn_password, Cp1251("u"));
}

// The phone field takes at most 19 characters, so a 20-digit phone loses its last digit.
TEST_F(ReadTest, ATwentyCharacterPhoneIsShownWithNineteen) {
  PlugFilled().settings().phone = "12345678901234567890";
  ASSERT_TRUE(Read().ok);
  EXPECT_EQ(fields.phone, Cp1251("1234567890123456789"));
}

// Checks how counter flags turn into input modes for each version.
TEST_F(ReadTest, CounterFlagsSetTheInputModesAndAnInputLeftWithoutOneIsOrdinary) {
  struct Case {
    const char* version;
    sim::InputFlags cumulative, periodic;
    InputMode start1, start2;
    InputMode end1, end2;
  };
  using M = InputMode;
  // A flag of 0 turns its mode on. On 3.6, rows {1,1}/{0,1} make input 1 periodic, and where both
  // flags are 0 periodic wins. On 3.3 the periodic flags are not read: an input left kPeriodic
  // keeps it, and one left kCumulative with flag 1 becomes kNormal. On 3.0 kNone becomes kNormal.
  const Case cases[] = {
      {"RIZE-3.3g", {0, 1}, {1, 1}, M::kNormal, M::kNormal, M::kCumulative, M::kNormal},
      {"RIZE-3.3g", {1, 1}, {1, 1}, M::kCumulative, M::kCumulative, M::kNormal, M::kNormal},
      {"RIZE-3.3g", {1, 0}, {1, 1}, M::kPeriodic, M::kPeriodic, M::kPeriodic, M::kCumulative},
      {"RIZE-3.6g", {1, 1}, {0, 1}, M::kNormal, M::kNormal, M::kPeriodic, M::kNormal},
      {"RIZE-3.6g", {0, 0}, {0, 0}, M::kNormal, M::kNormal, M::kPeriodic, M::kPeriodic},
      {"RIZE-3.6g", {0, 1}, {1, 1}, M::kPeriodic, M::kPeriodic, M::kCumulative, M::kNormal},
      {"RIZE-3.0g", {0, 0}, {0, 0}, M::kNone, M::kNone, M::kNormal, M::kNormal},
  };
  for (const Case& c : cases) {
    // The trace names the version and the row index, since some versions appear in several rows.
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(&c - cases));
    sim::SimBus fresh_bus(&clock);
    Link fresh_link(fresh_bus);
    sim::TrackerModel& tracker = fresh_bus.Plug({"00042", "Quorvanta", c.version, true});
    tracker.settings().cumulative_counters = c.cumulative;
    tracker.settings().periodic_counters = c.periodic;
    fields = TrackerFields();
    fields.input1_mode = c.start1;
    fields.input2_mode = c.start2;
    // The status is streamed on failure to show which step stopped the read.
    ASSERT_TRUE(ReadConfiguration(fresh_link, clock, feedback, fields).ok) << feedback.status;
    EXPECT_EQ(fields.input1_mode, c.end1);
    EXPECT_EQ(fields.input2_mode, c.end2);
  }
}

// Checks how numbers from the tracker are shown as text.
TEST_F(ReadTest, NumbersAreShownPlainWithTheSendingPeriodSigned) {
  sim::TrackerModel& tracker = PlugFilled();
  tracker.settings().record_period = 7;
  // 0x80000000 is shown as -2147483648, so the sending period is read as a signed 32-bit value.
  // The recording and analog periods stay unsigned, so 65534 does not become -2.
  tracker.settings().send_period = 0x80000000u;
  tracker.settings().analog_period = 65534;
  ASSERT_TRUE(Read().ok);
  EXPECT_EQ(fields.recording_period, Cp1251("7"));
  EXPECT_EQ(fields.sending_period, Cp1251("-2147483648"));
  EXPECT_EQ(fields.analog_period, Cp1251("65534"));
}

}  // namespace
}  // namespace pelicon::device
