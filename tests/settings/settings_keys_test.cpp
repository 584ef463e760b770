/*
 * Tests how SettingsValues map to the INI file: the section and key each tracker setting, Operator
 * and LastRoziDB use, their defaults, the order a new file is written in, and how an existing file
 * is read and updated in place. Values travel from LoadSettings into SettingsValues and back
 * through SaveSettings, using an IniFile bound to one path. PutIntoFields and TakeFromFields move
 * them into and out of the window's TrackerFields. Further tests cover a byte-order mark, a save
 * that fails partway, the [MISC] switches, and SaveSettingsOrCopy, which falls back to a copy in
 * the user's configuration folder and re-points the IniFile there.
 */
#include "settings/settings_keys.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <utility>

#include "files/atomic_file.h"
#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/named_pipe.h"
#include "support/test_mount.h"
#include "text/cp1251.h"

namespace pelicon::settings {
namespace {

using text::Cp1251;
using S = config::SettingId;

// Replaces only the first occurrence of from. It throws when from is absent, so an expected edit
// that matches nothing fails the test instead of leaving the expected text unchanged.
std::string Replaced(std::string content, const std::string& from, const std::string& to) {
  const auto at = content.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return content.replace(at, from.size(), to);
}

// A file that does not exist loads without error into the defaults: empty texts, every flag off,
// both triggers 0, and the few non-empty defaults listed.
TEST(SettingsKeysTest, MissingFileGivesEveryDefault) {
  TempFolder folder;
  const SettingsValues v = LoadSettings(IniFile(folder / "app.ini"));
  EXPECT_EQ(v.tracker.Text(S::kApn), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kApnUser), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kApnPassword), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kServerPassword), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kServerAddress), Cp1251("192.0.2.10"));
  EXPECT_EQ(v.tracker.Text(S::kServerPort), Cp1251("2225"));
  EXPECT_EQ(v.tracker.Text(S::kSendingPeriod), Cp1251("120"));
  EXPECT_EQ(v.tracker.Text(S::kRecordingPeriod), Cp1251("5"));
  // The flags are gathered into one list so that a single loop checks each of them is off.
  for (bool box : {v.tracker.Flag(S::kInput1Sms), v.tracker.Flag(S::kInput2Sms),
                   v.tracker.Flag(S::kInput1Cumulative), v.tracker.Flag(S::kInput2Cumulative),
                   v.tracker.Flag(S::kInput1Periodic), v.tracker.Flag(S::kInput2Periodic),
                   v.tracker.Flag(S::kInput1Gprs), v.tracker.Flag(S::kInput2Gprs),
                   v.tracker.Flag(S::kSkipReading)}) {
    EXPECT_FALSE(box);
  }
  EXPECT_EQ(v.tracker.Entry(S::kInput1Trigger), 0);
  EXPECT_EQ(v.tracker.Entry(S::kInput2Trigger), 0);
  EXPECT_EQ(v.tracker.Text(S::kInput1Phone), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kInput2Phone), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kAnalogPeriod), Cp1251("3600"));
  EXPECT_EQ(v.tracker.Text(S::kCounterPeriod), Cp1251("3600"));
  EXPECT_EQ(v.tracker.Text(S::kBatteryPhone), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kAnswerPhone1), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kAnswerPhone2), Cp1251(""));
  EXPECT_EQ(v.tracker.Text(S::kUssd), Cp1251(""));
  EXPECT_EQ(v.Operator, 4);
  EXPECT_EQ(v.LastRoziDB, Cp1251(""));
}

// Each round writes a file holding just one key set to 1. The loaded values are compared with the
// defaults plus that one flag, so a key read into the wrong setting, or into two, fails the
// comparison of the whole SettingsValues.
TEST(SettingsKeysTest, EachCheckBoxReadsItsOwnKey) {
  struct Box {
    const char* section;
    const char* key;
    S setting;
  };
  const Box boxes[] = {
      {"DEVICE", "SMS1", S::kInput1Sms},          {"DEVICE", "SMS2", S::kInput2Sms},
      {"DEVICE", "COUNT1", S::kInput1Cumulative}, {"DEVICE", "COUNT2", S::kInput2Cumulative},
      {"DEVICE", "TEMP1", S::kInput1Periodic},    {"DEVICE", "TEMP2", S::kInput2Periodic},
      {"DEVICE", "GPRS1", S::kInput1Gprs},        {"DEVICE", "GPRS2", S::kInput2Gprs},
      {"MISC", "UnRead", S::kSkipReading},
  };
  TempFolder folder;
  const auto path = folder / "app.ini";
  for (const Box& box : boxes) {
    // PutFile replaces the whole file each round, so only the current box's key is present.
    PutFile(path, std::string("[") + box.section + "]\r\n" + box.key + "=1\r\n");
    SettingsValues expected;
    expected.tracker.Set(box.setting, true);
    EXPECT_EQ(LoadSettings(IniFile(path)), expected) << box.key;
  }
}

// Every value differs from its default and from its neighbours.
SettingsValues DistinctValues() {
  SettingsValues v;
  v.tracker.Set(S::kApn, Cp1251("internet"));
  v.tracker.Set(S::kApnUser, Cp1251("gdata"));
  v.tracker.Set(S::kApnPassword, Cp1251("pw"));
  v.tracker.Set(S::kServerPassword, Cp1251("ключ"));
  v.tracker.Set(S::kServerAddress, Cp1251("10.0.0.1"));
  v.tracker.Set(S::kServerPort, Cp1251("9000"));
  v.tracker.Set(S::kSendingPeriod, Cp1251("60"));
  v.tracker.Set(S::kRecordingPeriod, Cp1251("10"));
  v.tracker.Set(S::kInput1Sms, true);
  v.tracker.Set(S::kInput1Cumulative, true);
  v.tracker.Set(S::kInput1Periodic, true);
  v.tracker.Set(S::kInput1Gprs, true);
  // The triggers are entries read back with Entry, so they are set as std::int32_t. The -1 checks
  // that a negative value survives the file.
  v.tracker.Set(S::kInput1Trigger, std::int32_t{1});
  v.tracker.Set(S::kInput2Trigger, std::int32_t{-1});
  v.tracker.Set(S::kInput1Phone, Cp1251("+79001"));
  v.tracker.Set(S::kInput2Phone, Cp1251("+79002"));
  v.tracker.Set(S::kAnalogPeriod, Cp1251("600"));
  v.tracker.Set(S::kCounterPeriod, Cp1251("1200"));
  v.tracker.Set(S::kSkipReading, true);
  v.tracker.Set(S::kBatteryPhone, Cp1251("+79003"));
  v.tracker.Set(S::kAnswerPhone1, Cp1251("+79004"));
  v.tracker.Set(S::kAnswerPhone2, Cp1251("+79005"));
  v.tracker.Set(S::kUssd, Cp1251("*100#"));
  v.Operator = -1;
  v.LastRoziDB = Cp1251("C:\\Базы\\cars.qvt");
  return v;
}

// Only the input-1 flags are on, so the 0 written for each input-2 flag shows that flags which are
// off are still written out rather than skipped.
TEST(SettingsKeysTest, FirstSaveWritesANewFileInSaveOrder) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  IniFile ini(path);
  ASSERT_TRUE(SaveSettings(ini, DistinctValues()));
  // The bytes fix the section order APN, SERVER, DEVICE, FILE, NET, MISC and the key order inside
  // each. Cyrillic values appear as code-page 1251 bytes, and every line ends in CRLF. Neither
  // LastRoziDBUtf8 nor the [MISC] switches appear, since their values are empty or default.
  const std::string expected =
      "[APN]\r\n"
      "ApnDef=internet\r\n"
      "UserDef=gdata\r\n"
      "PasswordDef=pw\r\n"
      "[SERVER]\r\n"
      "ServPassDef=" +
      Cp1251("ключ").bytes() +
      "\r\n"
      "IP=10.0.0.1\r\n"
      "Port=9000\r\n"
      "[DEVICE]\r\n"
      "PeriodSendDef=60\r\n"
      "PeriodDef=10\r\n"
      "SMS1=1\r\n"
      "SMS2=0\r\n"
      "COUNT1=1\r\n"
      "COUNT2=0\r\n"
      "TEMP1=1\r\n"
      "TEMP2=0\r\n"
      "GPRS1=1\r\n"
      "GPRS2=0\r\n"
      "InputBox1=1\r\n"
      "InputBox2=-1\r\n"
      "TelNum1=+79001\r\n"
      "TelNum2=+79002\r\n"
      "AkkNumber=+79003\r\n"
      "TelUp1=+79004\r\n"
      "TelUp2=+79005\r\n"
      "AnalogTime=600\r\n"
      "CounterTime=1200\r\n"
      "[FILE]\r\n"
      "LastRoziDB=" +
      Cp1251("C:\\Базы\\cars.qvt").bytes() +
      "\r\n"
      "[NET]\r\n"
      "Operator=-1\r\n"
      "USSD=*100#\r\n"
      "[MISC]\r\n"
      "UnRead=1\r\n";
  EXPECT_EQ(FileBytes(path), expected);
  // Reading the new file back must give exactly the values saved.
  EXPECT_EQ(LoadSettings(IniFile(path)), DistinctValues());

  // Saving the same values again leaves the file as it is.
  ASSERT_TRUE(SaveSettings(ini, DistinctValues()));
  EXPECT_EQ(FileBytes(path), expected);
}

// The values go into the window's fields and come back from them; of the two counter modes of an
// input that the file has on, the periodic one wins, as the window has always shown it.
TEST(SettingsKeysTest, ValuesGoIntoTheFieldsAndComeBack) {
  config::TrackerFields fields;
  fields.pin = Cp1251("1234");
  PutIntoFields(DistinctValues(), fields);
  EXPECT_EQ(fields.server_password, Cp1251("ключ"));
  EXPECT_EQ(fields.input2_trigger, -1);
  EXPECT_TRUE(fields.skip_reading);
  EXPECT_EQ(fields.input1_mode, config::InputMode::kPeriodic);
  EXPECT_EQ(fields.pin, Cp1251("1234"));  // the file has no key for it

  SettingsValues back;
  TakeFromFields(back, fields);
  SettingsValues expected = DistinctValues();
  // The one difference from DistinctValues: with input 1 back in periodic mode alone, its
  // cumulative flag returns as off.
  expected.tracker.Set(S::kInput1Cumulative, false);
  EXPECT_EQ(back.tracker, expected.tracker);
}

// A file as the Windows build leaves it, with a section and a comment of its own.
const std::string kWindowsFile =
    "; Quorvanta\r\n"
    "[APN]\r\n"
    "ApnDef=internet.beeline.ru\r\n"
    "UserDef=beeline\r\n"
    "PasswordDef=beeline\r\n"
    "[SERVER]\r\n"
    "ServPassDef=" +
    Cp1251("пароль").bytes() +
    "\r\n"
    "IP=203.0.113.5\r\n"
    "Port=2225\r\n"
    "\r\n"
    "[Window]\r\n"
    "Left=120\r\n"
    "[DEVICE]\r\n"
    "PeriodSendDef=120\r\n"
    "PeriodDef=5\r\n"
    "SMS1=0\r\n"
    "SMS2=1\r\n"
    "COUNT1=0\r\n"
    "COUNT2=1\r\n"
    "TEMP1=0\r\n"
    "TEMP2=0\r\n"
    "GPRS1=0\r\n"
    "GPRS2=1\r\n"
    "InputBox1=0x1\r\n"
    "InputBox2=0\r\n"
    "TelNum1=+79001234567\r\n"
    "TelNum2=\r\n"
    "AkkNumber=\r\n"
    "TelUp1=+79007654321\r\n"
    "AnalogTime=3600\r\n"
    "CounterTime=1800\r\n"
    "[FILE]\r\n"
    "LastRoziDB=" +
    Cp1251("C:\\Базы\\Машины.qvt").bytes() +
    "\r\n"
    "[NET]\r\n"
    "Operator=1\r\n"
    "USSD=*102#\r\n"
    "[MISC]\r\n"
    "UnRead=yes\r\n";

// Besides known keys, the file holds a leading comment, a blank line, a [Window] section the
// settings do not use, values in forms the program does not write, and a missing TelUp2.
TEST(SettingsKeysTest, WindowsFileIsReadAndRewrittenInPlace) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  PutFile(path, kWindowsFile);
  IniFile ini(path);
  SettingsValues v = LoadSettings(ini);

  SettingsValues expected;
  expected.tracker.Set(S::kApn, Cp1251("internet.beeline.ru"));
  expected.tracker.Set(S::kApnUser, Cp1251("beeline"));
  expected.tracker.Set(S::kApnPassword, Cp1251("beeline"));
  expected.tracker.Set(S::kServerPassword, Cp1251("пароль"));
  expected.tracker.Set(S::kServerAddress, Cp1251("203.0.113.5"));
  expected.tracker.Set(S::kInput2Sms, true);
  expected.tracker.Set(S::kInput2Cumulative, true);
  expected.tracker.Set(S::kInput2Gprs, true);
  // InputBox1=0x1 loads as 1. UnRead=yes is not taken as on: kSkipReading stays at its default and
  // is later rewritten as 0.
  expected.tracker.Set(S::kInput1Trigger, std::int32_t{1});
  expected.tracker.Set(S::kInput1Phone, Cp1251("+79001234567"));
  expected.tracker.Set(S::kAnswerPhone1, Cp1251("+79007654321"));
  expected.tracker.Set(S::kCounterPeriod, Cp1251("1800"));
  expected.LastRoziDB = Cp1251("C:\\Базы\\Машины.qvt");
  expected.Operator = 1;
  expected.tracker.Set(S::kUssd, Cp1251("*102#"));
  EXPECT_EQ(v, expected);

  // Four edits: two keys changed in place, one empty key filled, and one key the file lacks.
  v.tracker.Set(S::kServerAddress, Cp1251("198.51.100.7"));
  v.Operator = 2;
  v.tracker.Set(S::kInput2Phone, Cp1251("+79009990000"));
  v.tracker.Set(S::kAnswerPhone2, Cp1251("+79008887766"));
  ASSERT_TRUE(SaveSettings(ini, v));

  // The expected file is the original with only these line edits, so the comment, the blank line
  // and [Window] must survive byte for byte.
  std::string after = kWindowsFile;
  after = Replaced(after, "IP=203.0.113.5\r\n", "IP=198.51.100.7\r\n");
  after = Replaced(after, "Operator=1\r\n", "Operator=2\r\n");
  after = Replaced(after, "TelNum2=\r\n", "TelNum2=+79009990000\r\n");
  // Missing from the file: added after the last key of its section.
  after = Replaced(after, "CounterTime=1800\r\n", "CounterTime=1800\r\nTelUp2=+79008887766\r\n");
  // Values that read the same but are not in the form the program writes.
  after = Replaced(after, "InputBox1=0x1\r\n", "InputBox1=1\r\n");
  after = Replaced(after, "UnRead=yes\r\n", "UnRead=0\r\n");
  EXPECT_EQ(FileBytes(path), after);
}

// An editor that saves the file as UTF-8 puts the byte-order mark before the first section, which
// must still count: no second [FILE] is added, and the mark stays.
TEST(SettingsKeysTest, AByteOrderMarkBeforeTheFirstSectionIsReadPastAndKept) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  // The UTF-8 byte-order mark comes directly before [FILE], on the same line.
  const std::string start = "\xEF\xBB\xBF[FILE]\r\nLastRoziDB=C:\\cars.qvt\r\n";
  PutFile(path, start + "[NET]\r\nOperator=1\r\n");
  IniFile ini(path);
  const SettingsValues values = LoadSettings(ini);
  EXPECT_EQ(values.LastRoziDB, Cp1251("C:\\cars.qvt"));
  EXPECT_EQ(values.Operator, 1);

  ASSERT_TRUE(SaveSettings(ini, values));
  const std::string after = FileBytes(path);
  // The file must keep its first bytes, the mark included.
  EXPECT_TRUE(after.starts_with(start + "[NET]\r\nOperator=1\r\n")) << after;
  // find and rfind agree only when [FILE] occurs once, so no second section was appended behind an
  // unrecognised first one.
  EXPECT_EQ(after.find("[FILE]"), after.rfind("[FILE]"));
  EXPECT_EQ(LoadSettings(IniFile(path)), values);
}

// The writer given to IniFile is called once per key, and each call writes the whole file. Here
// the first three writes succeed and the fourth fails, so the save stops with writes at exactly 4.
TEST(SettingsKeysTest, SaveStopsAtTheFirstKeyThatCannotBeWritten) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  int writes = 0;
  IniFile ini(path, [&](const std::filesystem::path& p, std::string_view content) {
    // Returns false on the fourth call without writing; every other call does a real atomic write.
    return ++writes != 4 && files::WriteFileAtomically(p, content);
  });
  EXPECT_FALSE(SaveSettings(ini, SettingsValues{}));
  EXPECT_EQ(writes, 4);
  // The file is left as the third write made it: the whole [APN] section and nothing from
  // [SERVER].
  EXPECT_EQ(FileBytes(path), "[APN]\r\nApnDef=\r\nUserDef=\r\nPasswordDef=\r\n");
}

// The missing folder is not created, and the failure message names the full path.
TEST(SettingsKeysTest, SaveIntoMissingFolderFails) {
  TempFolder folder;
  const auto path = folder / "absent" / "app.ini";
  IniFile ini(path);
  EXPECT_FALSE(SaveSettings(ini, SettingsValues{}));
  EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
  EXPECT_EQ(UnableToWriteMessage(path.string()), "Unable to write to " + path.string());
}

// The file beside the executable and its copy in the user's configuration folder.
class SettingsCopyTest : public ::testing::Test {
 protected:
  std::filesystem::path Beside() const { return folder / "bin" / "app.ini"; }
  std::filesystem::path Copy() const { return folder / "config" / "pelicon" / "app.ini"; }

  // Each test gets its own temporary folder; bin and config exist below it only when a test
  // creates them.
  TempFolder folder;
};

// When the file beside the executable can be written, the IniFile keeps its path and the config
// folder is never created.
TEST_F(SettingsCopyTest, AFileThatCanBeWrittenIsSavedWhereItIs) {
  std::filesystem::create_directory(folder / "bin");
  IniFile ini(Beside());
  EXPECT_TRUE(SaveSettingsOrCopy(ini, DistinctValues(), Copy()));
  EXPECT_EQ(ini.Path(), Beside());
  EXPECT_EQ(LoadSettings(IniFile(Beside())), DistinctValues());
  EXPECT_FALSE(std::filesystem::exists(folder / "config"));
}

#ifndef _WIN32
// Root writes into any folder, but not into a read-only file system.
TEST_F(SettingsCopyTest, AFileInAReadOnlyFolderIsSavedWholeAsTheCopy) {
  std::filesystem::create_directory(folder / "bin");
  // Starts with a byte-order mark, a comment and a section the settings do not use, all of which
  // must reach the copy.
  const std::string mine =
      "\xEF\xBB\xBF; mine\r\n[Window]\r\nLeft=120\r\n[SERVER]\r\nIP=10.0.0.1\r\n";
  PutFile(Beside(), mine);
  const test_support::TestMount mount = test_support::TestMount::ReadOnly(folder / "bin");
  SKIP_UNLESS_MOUNTED(mount);

  IniFile ini(Beside());
  SettingsValues values = LoadSettings(ini);
  EXPECT_EQ(values.tracker.Text(S::kServerAddress), Cp1251("10.0.0.1"));
  values.tracker.Set(S::kServerAddress, Cp1251("10.9.8.7"));
  EXPECT_TRUE(SaveSettingsOrCopy(ini, values, Copy()));
  // After the fallback the IniFile points at the copy, so later saves go there.
  EXPECT_EQ(ini.Path(), Copy());
  // The read-only original keeps its bytes.
  EXPECT_EQ(FileBytes(Beside()), mine);
  const std::string copy = FileBytes(Copy());
  EXPECT_TRUE(copy.starts_with(
      "\xEF\xBB\xBF; mine\r\n[Window]\r\nLeft=120\r\n[SERVER]\r\nIP=10.9.8.7\r\n"))
      << copy;
  EXPECT_EQ(LoadSettings(IniFile(Copy())), values);
  struct stat info {};
  ASSERT_EQ(::stat(Copy().c_str(), &info), 0);
  // The copy gets mode 0600, read and write for its owner only. Masking with 07777 drops the
  // file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Opening a FIFO can block until another process opens its other end. The save must instead fall
// back to the copy and leave the pipe in place.
TEST_F(SettingsCopyTest, ANamedPipeIsNeitherWaitedOnNorReplaced) {
  std::filesystem::create_directory(folder / "bin");
  const test_support::NamedPipe fifo(Beside());
  const auto [saved, where] = test_support::WithinDeadline(Beside(), [&] {
    IniFile ini(Beside());
    const bool ok = SaveSettingsOrCopy(ini, DistinctValues(), Copy());
    return std::pair(ok, ini.Path());
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(where, Copy());
  EXPECT_EQ(LoadSettings(IniFile(Copy())), DistinctValues());
  EXPECT_TRUE(fifo.StillAPipe());
}
#endif  // read-only mounts, permissions and named pipes are Unix's

// A plain file named config stands where the copy's folder would be, so the copy cannot be made.
// The IniFile is still re-pointed to the copy, and no bin folder is made for the original.
TEST_F(SettingsCopyTest, WhenTheCopyCannotBeWrittenEitherTheSaveFails) {
  PutFile(folder / "config", "a file where the folder would be");
  IniFile ini(Beside());
  EXPECT_FALSE(SaveSettingsOrCopy(ini, DistinctValues(), Copy()));
  EXPECT_EQ(ini.Path(), Copy());
  EXPECT_FALSE(std::filesystem::exists(folder / "bin"));

  IniFile copy(Copy());
  // An IniFile already on the copy path fails the same way.
  EXPECT_FALSE(SaveSettingsOrCopy(copy, DistinctValues(), Copy()));
}

}  // namespace
}  // namespace pelicon::settings

namespace pelicon::settings {
namespace {

// The program's switches in [MISC]: checking a write by reading it back is on unless the file says
// "Verify=0", line mode off unless it says "LineMode=1"; a file that never said anything gets no key
// for either, and one that did keeps it.
TEST(SettingsKeysTest, TheSwitchesAreWrittenOnlyOnceTheyHaveBeenChanged) {
  struct Case {
    std::string_view key;
    // A pointer to member lets one loop body read and write either switch.
    std::int32_t SettingsValues::*member;
    std::int32_t missing;
  };
  // missing is what a file without the key loads as: 1 for Verify, 0 for LineMode.
  for (const Case& c : {Case{"Verify", &SettingsValues::Verify, 1},
                        Case{"LineMode", &SettingsValues::LineMode, 0}}) {
    SCOPED_TRACE(std::string(c.key));
    // The value that is not the default, as text: for Verify, 1 - 1 gives "0".
    const std::string other = std::to_string(1 - c.missing);
    TempFolder folder;
    const auto path = folder / "app.ini";
    EXPECT_EQ(LoadSettings(IniFile(path)).*c.member, c.missing);
    IniFile ini(path);
    ASSERT_TRUE(SaveSettings(ini, SettingsValues()));
    // Saving default values into a new file writes no key for the switch.
    EXPECT_EQ(FileBytes(path).find(c.key), std::string::npos);

    SettingsValues changed;
    changed.*c.member = 1 - c.missing;
    ASSERT_TRUE(SaveSettings(ini, changed));
    // The changed switch goes into [MISC] right after UnRead.
    EXPECT_NE(FileBytes(path).find("[MISC]\r\nUnRead=0\r\n" + std::string(c.key) + "=" + other + "\r\n"),
              std::string::npos);
    EXPECT_EQ(LoadSettings(IniFile(path)).*c.member, 1 - c.missing);
    // Changed back, the key the file has now says so.
    ASSERT_TRUE(SaveSettings(ini, SettingsValues()));
    EXPECT_NE(FileBytes(path).find(std::string(c.key) + "=" + std::to_string(c.missing) + "\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace pelicon::settings
