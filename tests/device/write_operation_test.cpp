/*
 * Tests WriteConfiguration against a simulated tracker plugged with unset settings, taking the
 * window's fields from Configuration(). Each test may change fields or inject faults, writes for a
 * firmware version, and then checks the exact bytes the tracker received. It also checks step
 * progress, the final status and colour, whether the window recorded the tracker, and that the
 * port closed. Fields that fail validation send nothing and leave the port unopened. Some failing
 * steps stop the write; others log a status and go on.
 */
#include "device/write_operation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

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

// kWritten is the final status of a successful write. kGiveUp is shown when a step's tries run
// out, whether or not the write goes on.
const char* const kWritten = "Данные успешно записаны в устройство";
const char* const kGiveUp = "Ошибка отправки данных устройству";

using testing::Configuration;
using testing::FakeWindow;

class WriteTest : public testing::OperationFixture {
 protected:
  // Runs before each test: fields come from Configuration(), and the tracker is plugged with unset
  // settings. The reference Plug returns is kept as a pointer so tests can inject faults and read
  // what was received.
  void SetUp() override {
    window.fields = Configuration();
    tracker = &Plug({"00042", "Quorvanta", "RIZE-3.6g", false});
  }
  // The version defaults to 36, matching the plugged version string, but tests pass others to
  // change which steps are sent.
  void Write(int version = 36) { WriteConfiguration(link, clock, feedback, window, version); }
  void ExpectClosed() {
    EXPECT_FALSE(Port().open);
    EXPECT_EQ(Port().opens, Port().closes);
    EXPECT_EQ(Port().calls_after_close, 0);
  }

  // window supplies the fields and records whether writing is enabled, whether the tracker was
  // recorded, and how often its fields were asked.
  FakeWindow window;
  sim::TrackerModel* tracker = nullptr;
};

// Checks the exact commands sent for each version, byte for byte and in order.
TEST_F(WriteTest, TheVersionDecidesTheCommandsSentByteForByte) {
  const std::string ip = "GSM_SET_IP_PORT,\"192.0.2.10\",\"2225\"$";
  const std::string apn = "GSM_SET_APN,\"internet.beeline.ru\",\"beeline\",\"vortlan\"$";
  // The string is split so that the hex escape \xFA stops before the digits, which would otherwise
  // continue it.
  const std::string in1 = "GSM_SET_SMS,1,\xFA" "9125553311$";  // GPRS, power (+)
  const std::string in2 = "GSM_SET_SMS,2,\xF9$";               // GPRS and SMS, ground (-)
  const std::string sernum = "GSM_SET_SERNUM,00042$", pin = "GSM_SET_PIN,1234$";
  const std::string telnum = "GSM_SET_TELNUM,5553311$";
  const std::string akk = "GSM_SET_AKKNUM,\xFF$";
  const std::string up1 = "GSM_SET_TELUP1,9125550000$", up2 = "GSM_SET_TELUP2,\xFF$";
  const std::string ntemp = "FL_CHANGE_NTEMP,0,1$", maxpacket = "GSM_SET_MAXPACKET,0$";
  const std::string rate = "FL_SET_RATE,30,0$", send = "GSM_SET_PERIODSEND,120$";
  const std::string add = "FL_SET_ADD_R,3600$", ncount = "FL_CHANGE_NCOUNT,1,1$";
  const std::string count = "FL_SET_COUNT_R,600$", password = "GSM_SET_PASSWORD,abc     $";
  const std::string ndist = "FL_CHANGE_NDIST,1$";
  struct Case {
    int version;
    std::vector<std::string> sent;
  };
  // Versions 0 and 21 send twelve commands. 30 adds add and count, 33 adds akk and ncount, and 36
  // adds up1, up2 and ntemp. 41 sends the same as 36.
  const Case cases[] = {
      {0, {ip, apn, in1, in2, sernum, pin, telnum, maxpacket, rate, send, password, ndist}},
      {21, {ip, apn, in1, in2, sernum, pin, telnum, maxpacket, rate, send, password, ndist}},
      {30, {ip, apn, in1, in2, sernum, pin, telnum, maxpacket, rate, send, add, count, password,
            ndist}},
      {32, {ip, apn, in1, in2, sernum, pin, telnum, maxpacket, rate, send, add, count, password,
            ndist}},
      {33, {ip, apn, in1, in2, sernum, pin, telnum, akk, maxpacket, rate, send, add, ncount, count,
            password, ndist}},
      {35, {ip, apn, in1, in2, sernum, pin, telnum, akk, maxpacket, rate, send, add, ncount, count,
            password, ndist}},
      {36, {ip, apn, in1, in2, sernum, pin, telnum, akk, up1, up2, ntemp, maxpacket, rate, send, add,
            ncount, count, password, ndist}},
      {41, {ip, apn, in1, in2, sernum, pin, telnum, akk, up1, up2, ntemp, maxpacket, rate, send, add,
            ncount, count, password, ndist}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The tracker, window and feedback persist across the loop, so each is reset per case.
    tracker->ClearReceived();
    window.fields = Configuration();
    window.recorded.clear();
    feedback.steps.clear();
    Write(c.version);
    EXPECT_THAT(tracker->received(), ElementsAreArray(c.sent));
    // Each command sent is a step of as many as are sent, told before it.
    const std::string count = std::to_string(c.sent.size());
    EXPECT_EQ(feedback.steps.size(), c.sent.size());
    // Progress is reported once per command, the last as "N/N#1" with N the number sent.
    EXPECT_EQ(feedback.steps.back(), count + "/" + count + "#1");
    EXPECT_EQ(feedback.status, kWritten);
    EXPECT_FALSE(feedback.red);
    // A successful write records the tracker exactly once, with the password as sent.
    ASSERT_EQ(window.recorded.size(), 1u);
    EXPECT_EQ(window.recorded[0].server_password, Cp1251("abc     "));
    ExpectClosed();
  }
  // Every command was answered on its first try in every case, so no pauses were slept.
  EXPECT_TRUE(clock.sleeps().empty());
}

// Checks the per-input flags byte built from the GPRS and SMS choices and the trigger item.
TEST_F(WriteTest, TheInputFlagsByte) {
  struct Case {
    bool gprs, sms;
    int item;
    unsigned char flags;
  };
  // An item of -1 gives 0x00 whatever the two flags are.
  const Case cases[] = {
      {false, false, 0, 0xFF}, {true, false, 1, 0xFA}, {true, true, 0, 0xF9},
      {false, true, 1, 0xFC},  {false, false, -1, 0x00}, {true, true, -1, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputFlags(c.gprs, c.sms, c.item), c.flags) << c.gprs << c.sms << c.item;
  }
  // A trigger of -1 makes the first GSM_SET_SMS carry a 0x00 byte before the phone.
  window.fields.input1_trigger = -1;  // as a settings file can bring back
  Write();
  // Index 2 is the third command, the first GSM_SET_SMS.
  EXPECT_EQ(tracker->received()[2], "GSM_SET_SMS,1,\0" "9125553311$"s);
}

// A periodic input sends 0 in FL_CHANGE_NTEMP and a cumulative one sends 0 in FL_CHANGE_NCOUNT.
// Every other input sends 1 in both.
TEST_F(WriteTest, CounterModesOfBothInputs) {
  struct Case {
    InputMode input1, input2;
    const char* ntemp;
    const char* ncount;
  };
  const Case cases[] = {
      {InputMode::kPeriodic, InputMode::kNormal, "FL_CHANGE_NTEMP,0,1$", "FL_CHANGE_NCOUNT,1,1$"},
      {InputMode::kCumulative, InputMode::kPeriodic, "FL_CHANGE_NTEMP,1,0$",
       "FL_CHANGE_NCOUNT,0,1$"},
      {InputMode::kNormal, InputMode::kCumulative, "FL_CHANGE_NTEMP,1,1$", "FL_CHANGE_NCOUNT,1,0$"},
  };
  for (const Case& c : cases) {
    tracker->ClearReceived();
    window.fields = Configuration();
    window.fields.input1_mode = c.input1;
    window.fields.input2_mode = c.input2;
    Write(36);
    EXPECT_THAT(tracker->received(), ::testing::Contains(c.ntemp));
    EXPECT_THAT(tracker->received(), ::testing::Contains(c.ncount));
  }
}

// An empty extra number is sent as 0xFF, while an empty main phone is sent empty. A write_method
// of 1 sends NDIST 0, the reverse of the read, where NDIST=1 gives 0.
TEST_F(WriteTest, EmptyNumbersAndTheRecordingMethod) {
  window.fields.battery_phone = Cp1251("89001234567");
  window.fields.answer_phone1 = Cp1251("");
  window.fields.phone = Cp1251("");
  window.fields.write_method = 1;
  window.fields.server_password = Cp1251("12345678");
  Write();
  const auto& sent = tracker->received();
  EXPECT_THAT(sent, ::testing::Contains("GSM_SET_AKKNUM,89001234567$"));
  EXPECT_THAT(sent, ::testing::Contains("GSM_SET_TELUP1,\xFF$"));
  EXPECT_THAT(sent, ::testing::Contains("GSM_SET_TELNUM,$"));
  EXPECT_THAT(sent, ::testing::Contains("GSM_SET_PASSWORD,12345678$"));
  EXPECT_EQ(sent.back(), "FL_CHANGE_NDIST,0$");
  // The model stores the battery phone it received, so the command was taken.
  EXPECT_EQ(tracker->settings().battery_phone, "89001234567");
}

// A refused server step stops the write after one command, without recording the tracker.
TEST_F(WriteTest, ARefusedServerAddressStopsEverything) {
  tracker->InjectFault("GSM_SET_IP_PORT", sim::Fault::Refusal());
  Write();
  EXPECT_THAT(tracker->received(), ElementsAre("GSM_SET_IP_PORT,\"192.0.2.10\",\"2225\"$"));
  EXPECT_EQ(feedback.status, "Ошибка настройки данных о сервере:SET_ER");
  EXPECT_TRUE(feedback.red);
  EXPECT_TRUE(window.recorded.empty());
  ExpectClosed();
}

// A refused PIN stops the write, while a refused phone or extra number only logs a status and the
// write still reaches FL_CHANGE_NDIST.
TEST_F(WriteTest, ARefusedPinStopsARefusedPhoneDoesNot) {
  tracker->InjectFault("GSM_SET_PIN", sim::Fault::Refusal());
  Write();
  EXPECT_EQ(Names(tracker->received()).back(), "GSM_SET_PIN");
  EXPECT_EQ(feedback.status, "Ошибка установки PIN");
  EXPECT_TRUE(window.recorded.empty());
  ExpectClosed();

  // Each command is refused once, and the write still ends with kWritten and is not shown in red.
  for (const char* command : {"GSM_SET_TELNUM", "GSM_SET_AKKNUM", "GSM_SET_TELUP1", "GSM_SET_TELUP2"}) {
    SCOPED_TRACE(command);
    tracker->ClearReceived();
    feedback.events.clear();
    tracker->InjectFault(command, sim::Fault::Refusal());
    Write();
    EXPECT_EQ(tracker->received().back(), "FL_CHANGE_NDIST,1$");
    EXPECT_EQ(feedback.status, kWritten);
    EXPECT_FALSE(feedback.red);
    EXPECT_THAT(feedback.events, ::testing::Contains(::testing::StartsWith("status Ошибка установки")));
  }
}

// ShortReply applies only to the first ten sends of the command, so a step that goes on sends it
// again afterwards.
TEST_F(WriteTest, ShortRepliesAreRetriedTenTimesThenTheStepGivesUp) {
  struct Case {
    const char* command;
    int occurrence_sent;  // how many of this command were sent in all
    bool stops;
    const char* message;
  };
  // GSM_SET_SMS is sent eleven times: input 1 fails ten times, then input 2's step sends it once
  // more and gets a full reply.
  const Case cases[] = {
      {"GSM_SET_IP_PORT", 10, true, kGiveUp},
      {"GSM_SET_APN", 10, true, kGiveUp},
      {"GSM_SET_SMS", 11, false, kGiveUp},  // step 3 goes on to step 4
      {"GSM_SET_SERNUM", 10, true, kGiveUp},
      {"GSM_SET_TELNUM", 10, false, kGiveUp},
      {"FL_CHANGE_NTEMP", 10, true, "Ошибка настройки входов"},
      {"GSM_SET_MAXPACKET", 10, false, kGiveUp},
      {"FL_SET_RATE", 10, true, kGiveUp},
      {"GSM_SET_PERIODSEND", 10, true, kGiveUp},
      {"FL_SET_ADD_R", 10, true, "Ошибка установки периода записи аналоговых данных"},
      {"FL_CHANGE_NCOUNT", 10, true, "Ошибка установки периода входов счётчиков"},
      {"FL_SET_COUNT_R", 10, true, "Ошибка установки периода записи счётчиков"},
      {"GSM_SET_PASSWORD", 10, true, kGiveUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    tracker->ClearReceived();
    tracker->ClearFaults();
    // The last argument limits the fault to ten occurrences, enough to use up one step's tries.
    tracker->InjectFault(c.command, sim::Fault::ShortReply(1), 10);
    window.fields = Configuration();
    window.recorded.clear();
    feedback.events.clear();
    clock.ClearSleeps();
    Write();
    const auto names = Names(tracker->received());
    EXPECT_EQ(std::count(names.begin(), names.end(), c.command), c.occurrence_sent);
    // Each case pauses ten times for 100, once per failed try of the one failing step.
    EXPECT_THAT(clock.sleeps(), ElementsAreArray(std::vector<std::uint32_t>(10, 100)));
    EXPECT_THAT(feedback.events, ::testing::Contains(std::string("status ") + c.message));
    if (c.stops) {
      EXPECT_EQ(names.back(), c.command);
      EXPECT_EQ(feedback.status, c.message);
      EXPECT_TRUE(feedback.red);
      EXPECT_TRUE(window.recorded.empty());
    } else {
      EXPECT_EQ(feedback.status, kWritten);
      EXPECT_EQ(window.recorded.size(), 1u);
    }
    ExpectClosed();
  }
}

// Two silent tries and a third that answers give three PIN commands. Fields are asked again for
// every try, so the count stays high.
TEST_F(WriteTest, CommandsAreComposedAfreshForEveryAttempt) {
  tracker->InjectFault("GSM_SET_PIN", sim::Fault::Silence(), 2);
  Write();
  const int before = window.fields_asked;
  EXPECT_GE(before, 22);  // every attempt, plus validation and the password
  const auto names = Names(tracker->received());
  EXPECT_EQ(std::count(names.begin(), names.end(), "GSM_SET_PIN"), 3);
}

// When FL_CHANGE_NDIST stays silent after recording, the tracker stays recorded but the status is
// red kGiveUp.
TEST_F(WriteTest, ASilentRecordingMethodStepLeavesTheTrackerRecorded) {
  tracker->InjectFault("FL_CHANGE_NDIST", sim::Fault::Silence(), sim::kAlways);
  Write();
  EXPECT_EQ(window.recorded.size(), 1u);
  EXPECT_EQ(feedback.status, kGiveUp);
  EXPECT_TRUE(feedback.red);
  ExpectClosed();
}

// If recording fails, FL_CHANGE_NDIST is never sent, so the password is the last command.
TEST_F(WriteTest, ARecordThatCannotBeMadeEndsTheWriteBeforeTheRecordingMethod) {
  window.record_succeeds = false;
  Write();
  EXPECT_EQ(Names(tracker->received()).back(), "GSM_SET_PASSWORD");
  ExpectClosed();
}

// Invalid fields stop the write before the port opens. Only the PIN and password cases disable
// writing.
TEST_F(WriteTest, NothingIsSentWhenAFieldIsNotReady) {
  struct Case {
    const char* what;
    void (*change)(TrackerFields&);
    int version;
    const char* shown;  // status text, or the error box as "box ..."
    bool write_disabled;
  };
  const Case cases[] = {
      {"short PIN, no password",
       [](TrackerFields& f) {
         f.pin = Cp1251("123");
         f.server_password = Cp1251("");
       },
       36, "Пожалуйста, введите PIN-код и пароль", true},
      {"short PIN", [](TrackerFields& f) { f.pin = Cp1251("123"); }, 36,
       "Пожалуйста, введите PIN-код", true},
      {"no password", [](TrackerFields& f) { f.server_password = Cp1251(""); }, 36,
       "Пароль должем иметь как минимум 1 символ", true},
      {"PIN with a letter", [](TrackerFields& f) { f.pin = Cp1251("12a4"); }, 36,
       "Пожалуйста, введите PIN-код", true},
      {"PIN too long", [](TrackerFields& f) { f.pin = Cp1251("12345"); }, 36,
       "Пожалуйста, введите PIN-код", true},
      {"empty recording period", [](TrackerFields& f) { f.recording_period = Cp1251(""); }, 36,
       "box '' is not a valid integer value\nПоле \"Период записи\"", false},
      {"sending period not a number", [](TrackerFields& f) { f.sending_period = Cp1251("12x"); }, 0,
       "box '12x' is not a valid integer value\nПоле \"Период отсылки данных по GPRS\"", false},
      {"analog period", [](TrackerFields& f) { f.analog_period = text::Cp1251("час"); }, 30,
       "box 'час' is not a valid integer value\nПоле \"Период опроса аналоговых входов\"", false},
      {"counter period", [](TrackerFields& f) { f.counter_period = Cp1251(""); }, 30,
       "box '' is not a valid integer value\nПоле \"Период записи показаний счётчиков\"", false},
      {"no tracker detected", [](TrackerFields& f) { f.serial_number = Cp1251("-----"); }, 36,
       "box '-----' is not a valid integer value\nПоле \"Серийный номер\"", false},
      {"dollar in the APN", [](TrackerFields& f) { f.apn = Cp1251("inter$net"); }, 36,
       "Поле \"Точка доступа (APN)\" содержит недопустимый символ «$». Ничего не записано в "
       "устройство",
       false},
      {"quote in the user", [](TrackerFields& f) { f.apn_user = Cp1251("a\"b"); }, 36,
       "Поле \"Имя пользователя (User)\" содержит недопустимый символ «\"». Ничего не записано в "
       "устройство",
       false},
      {"control character in a phone", [](TrackerFields& f) { f.input1_phone = Cp1251("91\t2"); },
       36,
       "Поле \"Номер телефона входа 1\" содержит управляющий символ. Ничего не записано в "
       "устройство",
       false},
      {"negative recording period", [](TrackerFields& f) { f.recording_period = Cp1251("-5"); }, 0,
       "Поле \"Период записи\" должно содержать число от 0 до 65535. Ничего не записано в "
       "устройство",
       false},
      {"recording period beyond 16 bits",
       [](TrackerFields& f) { f.recording_period = Cp1251("65536"); }, 0,
       "Поле \"Период записи\" должно содержать число от 0 до 65535. Ничего не записано в "
       "устройство",
       false},
      {"recording period with a sign", [](TrackerFields& f) { f.recording_period = Cp1251("+5"); },
       0,
       "Поле \"Период записи\" должно содержать число от 0 до 65535. Ничего не записано в "
       "устройство",
       false},
      {"sending period beyond its five digits",
       [](TrackerFields& f) { f.sending_period = Cp1251("100000"); }, 0,
       "Поле \"Период отсылки данных по GPRS\" должно содержать число от 0 до 99999. Ничего не "
       "записано в устройство",
       false},
      {"negative analog period", [](TrackerFields& f) { f.analog_period = Cp1251("-1"); }, 30,
       "Поле \"Период опроса аналоговых входов\" должно содержать число от 0 до 65535. Ничего не "
       "записано в устройство",
       false},
      {"counter period beyond 16 bits",
       [](TrackerFields& f) { f.counter_period = Cp1251("99999999"); }, 30,
       "Поле \"Период записи показаний счётчиков\" должно содержать число от 0 до 65535. Ничего "
       "не записано в устройство",
       false},
      {"dollar in the server password",
       [](TrackerFields& f) { f.server_password = Cp1251("pa$s"); }, 36,
       "Поле \"Пароль\" содержит недопустимый символ «$». Ничего не записано в устройство", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.fields = Configuration();
    c.change(window.fields);
    // write_enabled is reset to true so each case shows whether its failure turned writing off.
    window.write_enabled = true;
    feedback.events.clear();
    Write(c.version);
    EXPECT_TRUE(tracker->received().empty());
    EXPECT_EQ(Port().opens, 0);
    // Error box events are stored with their "box " text. Every other message is expected as a
    // "status " event.
    EXPECT_EQ(feedback.events.back(), std::string(c.shown).rfind("box ", 0) == 0
                                          ? std::string(c.shown)
                                          : std::string("status ") + c.shown);
    EXPECT_EQ(window.write_enabled, !c.write_disabled);
  }
}

// Version 29 sends neither these periods nor the voice number, so invalid values in them pass
// validation.
TEST_F(WriteTest, ValuesTheVersionDoesNotSendAreNotChecked) {
  window.fields.analog_period = Cp1251("");
  window.fields.counter_period = Cp1251("-1");
  window.fields.answer_phone1 = Cp1251("$");
  Write(29);
  EXPECT_EQ(feedback.status, kWritten);
}

// The largest accepted values are 65535 for the three 16-bit periods and 99999 for the sending
// period.
TEST_F(WriteTest, TheLargestNumbersEachCommandCarriesAreSent) {
  window.fields.recording_period = Cp1251("65535");
  window.fields.sending_period = Cp1251("99999");
  window.fields.analog_period = Cp1251("0");
  window.fields.counter_period = Cp1251("65535");
  Write();
  EXPECT_EQ(feedback.status, kWritten);
  const std::vector<std::string>& sent = tracker->received();
  for (const char* command : {"FL_SET_RATE,65535,0$", "GSM_SET_PERIODSEND,99999$",
                              "FL_SET_ADD_R,0$", "FL_SET_COUNT_R,65535$"}) {
    EXPECT_NE(std::find(sent.begin(), sent.end(), command), sent.end()) << command;
  }
}

// After five answers the tracker hears nothing more. The PIN step's ten tries each pause 100, and
// the write gives up before recording.
TEST_F(WriteTest, ACablePulledOutMidWriteStopsItWithoutRecordingTheTracker) {
  tracker->UnplugAfter(5);  // answers the server, APN, both inputs and the serial number
  Write();
  EXPECT_EQ(tracker->received().size(), 5u);
  EXPECT_EQ(feedback.status, kGiveUp);
  EXPECT_TRUE(feedback.red);
  EXPECT_TRUE(window.recorded.empty());
  EXPECT_EQ(clock.sleeps(), std::vector<std::uint32_t>(10, 100));
  ExpectClosed();
}

// On open failure the status text differs from the read's, writing stays enabled, and nothing is
// sent.
TEST_F(WriteTest, ATrackerThatCannotBeOpenedGetsNothing) {
  bus.SetOpenFailure("00042", kFtDeviceNotOpened);
  Write();
  EXPECT_EQ(feedback.status, "Ошибка при открытии USB");
  EXPECT_TRUE(feedback.red);
  EXPECT_TRUE(window.write_enabled);
  EXPECT_TRUE(tracker->received().empty());
}

// Statuses shown along the way include the replies' echoed numbers. FE FF FF FF is shown signed,
// as -2, and 10 0E is read little-endian as 0x0E10, which is 3600.
TEST_F(WriteTest, RepliesShownOnTheWay) {
  // Numbers the tracker echoes are shown as it sends them.
  tracker->InjectFault("FL_SET_RATE", sim::Fault::CustomReply("\xC8\x01\x00\x00"s));
  tracker->InjectFault("GSM_SET_PERIODSEND", sim::Fault::CustomReply("\xFE\xFF\xFF\xFF"s));
  tracker->InjectFault("FL_SET_ADD_R", sim::Fault::CustomReply("\x10\x0E"s));
  Write();
  EXPECT_THAT(feedback.events, ::testing::IsSupersetOf({"status SET_OK", "status 1", "status 200",
                                                        "status -2", "status 3600",
                                                        "status FL_CHANGE_NDIST,1$"}));
}

}  // namespace
}  // namespace pelicon::device
