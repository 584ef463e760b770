// Profiles: what they hold, their file byte for byte, values refused with their key, and applying
// one to a tracker's settings.

#include "fleet/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/temp_folder.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

using config::SettingId;
using S = config::SettingId;
using settings::FileBytes;
using settings::PutFile;
using settings::TempFolder;
using text::Cp1251;

// Settings as a technician sets up a fleet: every kind of value, texts that need care in a file.
config::TrackerFields FleetSettings() {
  // Starts from default fields and sets every kind of value, so the file holds every key a profile
  // writes.
  config::TrackerFields f;
  f.ussd = Cp1251("*100#");
  f.apn = Cp1251("интернет.оператор");
  f.apn_user = Cp1251("'user'");  // reading would take these quotes off
  f.apn_password = Cp1251(" pw ");     // and these blanks
  f.input1_trigger = 1;
  f.input2_trigger = -1;
  f.input1_gprs = true;
  f.input2_sms = true;
  f.input1_phone = Cp1251("+79001112233");
  f.input2_phone = Cp1251("\"9\"");  // sent without quotes, so it may hold them
  f.analog_period = Cp1251("600");
  f.counter_period = Cp1251("1200");
  // Input 1 counts and input 2 is periodic; the file writes these as COUNT1=1, TEMP1=0, COUNT2=0
  // and TEMP2=1.
  f.input1_mode = config::InputMode::kCumulative;
  f.input2_mode = config::InputMode::kPeriodic;
  f.server_password = Cp1251("abc     ");  // as a write leaves it
  f.server_address = Cp1251("192.0.2.10");
  f.server_port = Cp1251("2225");
  f.write_method = 0;
  f.recording_period = Cp1251("30");
  f.sending_period = Cp1251("120");
  f.battery_phone = Cp1251("+79003");
  f.answer_phone1 = Cp1251("+79004");
  // A tracker's own values, which no profile holds.
  f.serial_number = Cp1251("00042");
  f.pin = Cp1251("1234");
  f.phone = Cp1251("+79990001122");
  f.skip_reading = true;
  return f;
}

// Every declared setting is held except four. The serial number, PIN and phone belong to one
// tracker, and skip_reading is kept only by the window.
TEST(ProfileTest, HoldsWhatTheWriteSendsButNothingOfOneTracker) {
  for (const config::SettingDecl& setting : config::kSettings) {
    const bool of_one_tracker = setting.id == S::kSerialNumber || setting.id == S::kPin ||
                                setting.id == S::kPhone;
    const bool window_only = setting.id == S::kSkipReading;
    EXPECT_EQ(Profile::Holds(setting.id), !of_one_tracker && !window_only) << setting.name;
  }
}

TEST(ProfileTest, TheFileHasTheSettingsFilesKeysAndReadsBackByteForByte) {
  // The 1 becomes the file's Operator=1 under [NET].
  const Profile profile = Profile::Of(FleetSettings(), 1);
  const std::string content = ProfileContent(profile);
  // The sections come in the order NET, APN, DEVICE, SERVER, and each line ends with CRLF. A value
  // that reading would change is wrapped in one more pair of double quotes and left as it is
  // inside: 'user' becomes "'user'", " pw " keeps its blanks inside quotes, and "9" becomes ""9"".
  // TelUp2 is empty because these settings never set it.
  const std::string expected =
      Cp1251("; Pelicon: профиль настроек приборов\r\n").bytes() +
      "[NET]\r\n"
      "USSD=*100#\r\n"
      "Operator=1\r\n"
      "[APN]\r\n"
      "ApnDef=" + Cp1251("интернет.оператор").bytes() + "\r\n"
      "UserDef=\"'user'\"\r\n"
      "PasswordDef=\" pw \"\r\n"
      "[DEVICE]\r\n"
      "InputBox1=1\r\n"
      "InputBox2=-1\r\n"
      "GPRS1=1\r\n"
      "GPRS2=0\r\n"
      "SMS1=0\r\n"
      "SMS2=1\r\n"
      "TelNum1=+79001112233\r\n"
      "TelNum2=\"\"9\"\"\r\n"
      "AnalogTime=600\r\n"
      "CounterTime=1200\r\n"
      "COUNT1=1\r\n"
      "COUNT2=0\r\n"
      "TEMP1=0\r\n"
      "TEMP2=1\r\n"
      "WriteMethod=0\r\n"
      "PeriodDef=30\r\n"
      "PeriodSendDef=120\r\n"
      "AkkNumber=+79003\r\n"
      "TelUp1=+79004\r\n"
      "TelUp2=\r\n"
      "[SERVER]\r\n"
      "ServPassDef=\"abc     \"\r\n"
      "IP=192.0.2.10\r\n"
      "Port=2225\r\n";
  EXPECT_EQ(content, expected);

  // Reading the text back gives an equal profile, and writing that profile gives the same bytes,
  // so reading takes off only the outer quotes.
  const ProfileResult read = ReadProfile(content);
  ASSERT_TRUE(read.Ok()) << text::Cp1251ToUtf8(read.error);
  EXPECT_EQ(read.profile, profile);
  EXPECT_EQ(ProfileContent(read.profile), content);

  // Through a file, too.
  TempFolder folder;
  // SaveProfile returns whether the file was written, and the bytes it writes are the same text.
  ASSERT_TRUE(SaveProfile(folder / "fleet.qvp", profile));
  EXPECT_EQ(FileBytes(folder / "fleet.qvp"), content);
  EXPECT_EQ(LoadProfile(folder / "fleet.qvp").profile, profile);
}

// A profile written by hand: names in any case, blanks, comments, a UTF-8 file from an editor, and
// only some of the settings.
TEST(ProfileTest, AHandWrittenProfileGivesOnlyWhatItHolds) {
  // A UTF-8 byte order mark, a comment line, names in any case and blanks around the equals sign
  // are all accepted. The Cyrillic value comes out as code page 1251 text.
  const std::string utf8 =
      "\xEF\xBB\xBF; серия для автобусов\r\n[apn]\r\napndef = интернет\r\n[Device]\r\n"
      "periodDEF=60\r\ncount2=1\r\n";
  const ProfileResult read = ReadProfile(utf8);
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.profile.Get(S::kApn), config::SettingValue(Cp1251("интернет")));
  // There is no Operator key, so the profile holds no operator entry.
  EXPECT_FALSE(read.profile.operator_entry);

  config::TrackerFields fields = FleetSettings();
  // Only the three keys given change anything: the access point, the recording period, and
  // COUNT2=1, which turns input 2 from periodic to cumulative. The tracker's own values stay.
  read.profile.ApplyTo(fields);
  config::TrackerFields expected = FleetSettings();
  expected.apn = Cp1251("интернет");
  expected.recording_period = Cp1251("60");
  expected.input2_mode = config::InputMode::kCumulative;
  EXPECT_EQ(fields, expected);

  // Turning an input's only mode off leaves it an ordinary input.
  const ProfileResult off = ReadProfile("[DEVICE]\r\nCOUNT1=0\r\n");
  ASSERT_TRUE(off.Ok());
  off.profile.ApplyTo(fields);
  EXPECT_EQ(fields.input1_mode, config::InputMode::kNormal);
}

// A value the window's fields would refuse refuses the whole profile, with its key named.
TEST(ProfileTest, ABadValueOrKeyRefusesTheWholeProfileNamingTheKey) {
  // Each case puts one bad line first. A key outside its own section, a misspelled key, a key with
  // no section, and a key given twice in any case are refused like a bad value.
  const struct {
    std::string file;
    const char* key;
    const char* error;  // UTF-8
  } cases[] = {
      {"[DEVICE]\r\nPeriodDef=3o\r\n", "[DEVICE] PeriodDef",
       "[DEVICE] PeriodDef: значение «3o» может содержать только цифры"},
      {"[DEVICE]\r\nPeriodSendDef=100000\r\n", "[DEVICE] PeriodSendDef",
       "[DEVICE] PeriodSendDef: значение «100000» должно быть числом от 0 до 99999"},
      {"[SERVER]\r\nServPassDef=pass:1\r\n", "[SERVER] ServPassDef",
       "[SERVER] ServPassDef: значение «pass:1» содержит недопустимый символ «:»"},
      {"[APN]\r\nApnDef=inter$net\r\n", "[APN] ApnDef",
       "[APN] ApnDef: значение «inter$net» содержит недопустимый символ «$»"},
      {"[APN]\r\nUserDef=a\"b\r\n", "[APN] UserDef",
       "[APN] UserDef: значение «a\"b» содержит недопустимый символ «\"»"},
      {"[DEVICE]\r\nGPRS1=yes\r\n", "[DEVICE] GPRS1",
       "[DEVICE] GPRS1: значение «yes» должно быть 1 (да) или 0 (нет)"},
      {"[DEVICE]\r\nInputBox1=2\r\n", "[DEVICE] InputBox1",
       "[DEVICE] InputBox1: значение «2» должно быть 0 («Масса (-)») или 1 («Питание (+)»)"},
      {"[NET]\r\nOperator=5\r\n", "[NET] Operator",
       "[NET] Operator: значение «5» должно быть числом от -1 до 4"},
      {"[DEVICE]\r\nPeriodDeff=30\r\n", "[DEVICE] PeriodDeff",
       "[DEVICE] PeriodDeff: такого ключа в профиле нет"},
      {"[SERVER]\r\nPeriodDef=30\r\n", "[SERVER] PeriodDef",
       "[SERVER] PeriodDef: такого ключа в профиле нет"},
      {"PIN=1234\r\n", "PIN", "PIN: такого ключа в профиле нет"},
      {"[MISC]\r\nUnRead=1\r\n", "[MISC] UnRead", "[MISC] UnRead: такого ключа в профиле нет"},
      {"[DEVICE]\r\nPeriodDef=30\r\nperioddef=40\r\n", "[DEVICE] PeriodDef",
       "[DEVICE] PeriodDef: ключ указан дважды"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Good values after the bad one change nothing.
    const ProfileResult read = ReadProfile(c.file + "[NET]\r\nUSSD=*100#\r\n");
    EXPECT_FALSE(read.Ok());
    // The key is named with its section and in its first spelling, so the duplicate case reports
    // PeriodDef, not perioddef. A key that comes before any section is named alone.
    EXPECT_EQ(read.key, c.key);
    EXPECT_EQ(text::Cp1251ToUtf8(read.error), c.error);
    // A refused profile is empty, not partly filled.
    EXPECT_EQ(read.profile, Profile());
  }
  // A UTF-16 byte order mark is refused before any key is read.
  EXPECT_EQ(text::Cp1251ToUtf8(ReadProfile("\xFF\xFE[\0N\0").error),
            "Файл в кодировке UTF-16: нужна кодировка Windows-1251 или UTF-8");
}

TEST(ProfileTest, FilesThatAreNotProfilesAreRefused) {
  TempFolder folder;
  EXPECT_EQ(text::Cp1251ToUtf8(LoadProfile(folder / "none.qvp").error), "Файл не найден");
  // A folder is refused as not a file. SaveProfile returns false when the folder is missing or the
  // path is itself a folder.
  EXPECT_EQ(text::Cp1251ToUtf8(LoadProfile(folder.Path()).error), "Это не файл");
  EXPECT_FALSE(SaveProfile(folder / "missing" / "fleet.qvp", Profile()));
  EXPECT_FALSE(SaveProfile(folder.Path(), Profile()));
}

}  // namespace
}  // namespace pelicon::fleet
