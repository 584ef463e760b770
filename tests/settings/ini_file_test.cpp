#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_disks.h"
#include "settings/temp_folder.h"

namespace pelicon::settings {
namespace {

// A nullopt expected value means the key must not be found at all.
struct ReadCase {
  const char* what;
  std::string content;
  std::optional<std::string> expected;  // of key "Key" in section "Sec"
};

// IniFile reads and writes a settings file by the rules of the Windows profile functions. Reads
// work on the content as it was loaded, plus whatever this object has written since. Integers and
// booleans come from the same string lookup, and an unparsable value gives the caller's default. A
// write changes one line or adds one, keeps every other byte, and goes to disk through a callback
// that can be replaced. A write that fails leaves both the file and the object's content as they
// were, and FromContent builds the same object from bytes, with Entries listing what a read would
// find.
TEST(IniFileTest, ReadsValuesAsTheWindowsProfileFunctionsDo) {
  const std::vector<ReadCase> cases = {
      {"plain", "[Sec]\r\nKey=value\r\n", "value"},
      {"names in another case", "[sEC]\r\nKEY=value\r\n", "value"},
      {"blanks around name and value", "  [Sec]\n \tKey \t= \t two words \t\n", "two words"},
      {"double quotes", "[Sec]\nKey= \"  spaced  \" \n", "  spaced  "},
      {"single quotes", "[Sec]\nKey='x'\n", "x"},
      {"only one pair of quotes", "[Sec]\nKey=\"\"x\"\"\n", "\"x\""},
      {"quotes that do not match", "[Sec]\nKey=\"x'\n", "\"x'"},
      {"a lone quote", "[Sec]\nKey=\"\n", "\""},
      {"empty value", "[Sec]\nKey=\nOther=1\n", ""},
      {"equals sign in the value", "[Sec]\nKey=a=b\n", "a=b"},
      {"raw code page 1251 bytes", "[Sec]\r\nKey=\xCC\xD2\xD1 \xB9\x31\r\n", "\xCC\xD2\xD1 \xB9\x31"},
      {"last line without a line end", "[Sec]\r\nKey=v", "v"},
      {"text after the section name", "[Sec] ; main\nKey=v\n", "v"},
      {"first duplicate key wins", "[Sec]\nKey=1\nkey=2\n", "1"},
      {"first duplicate section wins", "[Sec]\nKey=1\n[Sec]\nKey=2\n", "1"},
      {"key only in a later duplicate section", "[Sec]\nA=1\n[Other]\n[Sec]\nKey=2\n",
       std::nullopt},
      {"key of another section", "[Other]\nKey=1\n[Sec]\n", std::nullopt},
      {"key before any section", "Key=1\n[Sec]\n", std::nullopt},
      {"comment", "[Sec]\n;Key=1\n", std::nullopt},
      {"line without equals sign", "[Sec]\nKey\n", std::nullopt},
      {"section missing", "[Se]\nKey=1\n", std::nullopt},
      {"empty file", "", std::nullopt},
      // A file saved by an editor as UTF-8 starts with the byte-order mark.
      {"byte-order mark before the first section", "\xEF\xBB\xBF[Sec]\r\nKey=v\r\n", "v"},
      {"byte-order mark before a key", "\xEF\xBB\xBFKey=1\r\n[Sec]\r\n", std::nullopt},
      {"byte-order mark only at the start", "[Sec]\r\n\xEF\xBB\xBFKey=v\r\n", std::nullopt},
  };
  TempFolder folder;
  const auto path = folder / "app.ini";
  for (const ReadCase& c : cases) {
    // Each case rewrites the same file, and a new IniFile loads it before the read.
    PutFile(path, c.content);
    EXPECT_EQ(IniFile(path).ReadValue("Sec", "Key"), c.expected) << c.what;
  }
}

TEST(IniFileTest, ReadsAtMost2047Characters) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  const std::string long_value = std::string(2047, 'a') + "bc";
  // "Full" is 2049 characters with its quotes, yet it reads as 2047 q's. So the quotes are
  // stripped before the value is cut to length.
  PutFile(path, "[Sec]\r\nLong=" + long_value + "\r\nFull=\"" + std::string(2047, 'q') +
                    "\"\r\nNumber=" + std::string(2046, '0') + "12\r\n");
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadValue("Sec", "Long"), std::string(2047, 'a'));
  EXPECT_EQ(ini.ReadValue("Sec", "Full"), std::string(2047, 'q'));
  // Cut to "000...01" before it is parsed.
  EXPECT_EQ(ini.ReadInteger("Sec", "Number", -1), 1);
}

TEST(IniFileTest, MissingFileReadsAsDefaultsAndIsNotCreatedByReading) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  // Reading a missing file gives every default and does not create the file.
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadValue("Sec", "Key"), std::nullopt);
  EXPECT_EQ(ini.ReadString("Sec", "Key", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Sec", "Key", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Sec", "Key", true));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFileTest, PresentEmptyValueIsNotTheDefault) {
  TempFolder folder;
  PutFile(folder / "app.ini", "[Sec]\r\nKey=\r\n");
  // A key that is present with an empty value gives "", not the default.
  EXPECT_EQ(IniFile(folder / "app.ini").ReadString("Sec", "Key", "def"), "");
}

struct IntegerCase {
  std::string stored;
  std::int32_t expected;  // with default 99
};

TEST(IniFileTest, ReadsIntegers) {
  // Decimal takes a sign, and hex takes "0x", "0X" or "$", with a sign allowed only before "$".
  // 0xFFFFFFFF keeps its 32 bits and reads as -1, but decimal 2147483648 and any hex value wider
  // than 32 bits give the default. Blanks and quotes are removed as for strings, and any other
  // text gives the default 99.
  const std::vector<IntegerCase> cases = {
      {"0", 0},           {"42", 42},           {"-5", -5},
      {"+7", 7},          {"007", 7},           {"0x1", 1},
      {"0X1f", 31},       {"$1F", 31},          {"-$10", -16},
      {"0xFFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {" 12 ", 12},       {"\"3\"", 3},         {"abc", 99},
      {"12abc", 99},      {"1 2", 99},          {"", 99},
      {"-", 99},          {"0x", 99},           {"$", 99},
      {"$-1", 99},        {"0x+1", 99},         {"--1", 99},
      {"2147483648", 99}, {"-2147483649", 99},  {"0x100000000", 99},
      {"1.5", 99},        {"yes", 99},
  };
  TempFolder folder;
  const auto path = folder / "app.ini";
  for (const IntegerCase& c : cases) {
    PutFile(path, "[Sec]\r\nKey=" + c.stored + "\r\n");
    EXPECT_EQ(IniFile(path).ReadInteger("Sec", "Key", 99), c.expected) << c.stored;
  }
}

struct BoolCase {
  std::string stored;
  bool default_value;
  bool expected;
};

TEST(IniFileTest, ReadsBooleansAsIntegers) {
  // Booleans are read as integers, so any non-zero number, including -1 and $10, is true and any
  // zero is false. An empty value gives the default.
  const std::vector<BoolCase> cases = {
      {"0", true, false},    {"1", false, true},     {"2", false, true},
      {"-1", false, true},   {"0x0", true, false},   {"$10", false, true},
      {"yes", false, false}, {"true", false, false}, {"", true, true},
  };
  TempFolder folder;
  const auto path = folder / "app.ini";
  for (const BoolCase& c : cases) {
    PutFile(path, "[Sec]\r\nKey=" + c.stored + "\r\n");
    EXPECT_EQ(IniFile(path).ReadBool("Sec", "Key", c.default_value), c.expected) << c.stored;
  }
}

struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // nothing: no file yet
  std::string section, key, value;
  std::string after;
};

TEST(IniFileTest, WritesOneKeyAndLeavesTheRestAlone) {
  const std::string windows_file =
      "; settings\r\n[A]\r\nx=1\r\n  Key = old \r\n; note\r\n\r\n[B]\r\ny=2\r\n";
  // A replaced line is written as key=value with no blanks, using the caller's spelling of the key
  // but keeping the section name as it is in the file. A new key goes after the section's last
  // key, before any comment or blank line that follows it. A new section goes at the end, with the
  // file's line end, or CR LF when there is none to copy. A last line without a line end gets one
  // before anything is added after it, and the value is written byte for byte.
  const std::vector<WriteCase> cases = {
      {"new file", std::nullopt, "A", "Key", "v", "[A]\r\nKey=v\r\n"},
      {"empty file", "", "A", "Key", "v", "[A]\r\nKey=v\r\n"},
      {"replace in place", windows_file, "A", "Key", "new",
       "; settings\r\n[A]\r\nx=1\r\nKey=new\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
      {"replace takes the caller's spelling", "[a]\r\nKEY=old\r\n", "A", "Key", "",
       "[a]\r\nKey=\r\n"},
      {"replace keeps a LF line end", "[A]\r\nKey=old\nz=3\r\n", "A", "Key", "new",
       "[A]\r\nKey=new\nz=3\r\n"},
      {"replace the last line without line end", "[A]\r\nKey=old", "A", "Key", "new",
       "[A]\r\nKey=new"},
      {"replace only the first duplicate", "[A]\nKey=1\n[A]\nKey=2\nKey=3\n", "A", "Key", "9",
       "[A]\nKey=9\n[A]\nKey=2\nKey=3\n"},
      {"add after the last key of the section", windows_file, "A", "New", "n",
       "; settings\r\n[A]\r\nx=1\r\n  Key = old \r\nNew=n\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
      {"add to a section without keys", "[A]\r\n\r\n[B]\r\n", "A", "New", "n",
       "[A]\r\nNew=n\r\n\r\n[B]\r\n"},
      {"add to the first of duplicate sections", "[A]\nx=1\n[A]\n", "a", "New", "n",
       "[A]\nx=1\nNew=n\n[A]\n"},
      {"add to the last section", "[A]\r\nx=1\r\n", "A", "New", "n", "[A]\r\nx=1\r\nNew=n\r\n"},
      {"add after a last line without line end", "[A]\r\nx=1", "A", "New", "n",
       "[A]\r\nx=1\r\nNew=n\r\n"},
      {"add a section at the end", windows_file, "C", "New", "n",
       windows_file + "[C]\r\nNew=n\r\n"},
      {"add a section in a LF file", "[A]\nx=1\n", "C", "New", "n", "[A]\nx=1\n[C]\nNew=n\n"},
      {"add a section after a comment without line end", "; only", "C", "New", "n",
       "; only\r\n[C]\r\nNew=n\r\n"},
      {"value written unchanged", "[A]\r\n", "A", "New", " \"x\xE9\" ",
       "[A]\r\nNew= \"x\xE9\" \r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[A]\r\nKey=old\r\n", "A", "Key", "new",
       "\xEF\xBB\xBF[A]\r\nKey=new\r\n"},
      {"byte-order mark kept in a file of nothing else", "\xEF\xBB\xBF", "A", "Key", "v",
       "\xEF\xBB\xBF[A]\r\nKey=v\r\n"},
  };
  TempFolder folder;
  const auto path = folder / "app.ini";
  for (const WriteCase& c : cases) {
    // Removing the file first lets the "new file" case start with no file, and removing a missing
    // file is not an error.
    std::filesystem::remove(path);
    if (c.before) PutFile(path, *c.before);
    IniFile ini(path);
    EXPECT_TRUE(ini.WriteString(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(FileBytes(path), c.after) << c.what;
  }
}

TEST(IniFileTest, WritesIntegersAndBooleans) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteInteger("A", "Neg", -5));
  ASSERT_TRUE(ini.WriteInteger("A", "Min", -2147483647 - 1));
  ASSERT_TRUE(ini.WriteBool("A", "Yes", true));
  ASSERT_TRUE(ini.WriteBool("A", "No", false));
  // Sections and keys appear in the order they were first written, and the lowest 32-bit integer
  // is written in full.
  EXPECT_EQ(FileBytes(path), "[A]\r\nNeg=-5\r\nMin=-2147483648\r\nYes=1\r\nNo=0\r\n");
}

TEST(IniFileTest, LaterReadsAndWritesSeeEarlierWrites) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("A", "k", "1"));
  ASSERT_TRUE(ini.WriteString("B", "k", "2"));
  // This write goes to the object's own content. It replaces the first key in section A and
  // renames it "K".
  ASSERT_TRUE(ini.WriteString("a", "K", "3"));
  EXPECT_EQ(ini.ReadValue("A", "k"), "3");
  EXPECT_EQ(FileBytes(path), "[A]\r\nK=3\r\n[B]\r\nk=2\r\n");
  // A fresh object reads from disk, which shows that each write reached the file.
  EXPECT_EQ(IniFile(path).ReadValue("B", "K"), "2");
}

TEST(IniFileTest, ReadsTheFileAsItWasWhenLoaded) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  PutFile(path, "[A]\r\nk=1\r\n");
  IniFile ini(path);
  PutFile(path, "[A]\r\nk=2\r\n");
  // The content is loaded when the object is made, so a later change on disk is not seen.
  EXPECT_EQ(ini.ReadValue("A", "k"), "1");
}

TEST(IniFileTest, ValueAlreadyInTheFileIsNotRewritten) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  PutFile(path, "[A]\r\nk = \"same\" \r\n");
  int writes = 0;
  // The second argument replaces the disk write. It returns true for success, and here it only
  // counts the calls.
  IniFile ini(path, [&](const std::filesystem::path&, std::string_view) { return ++writes, true; });
  // "k = \"same\" " already reads as "same" under the name K, so nothing is written.
  EXPECT_TRUE(ini.WriteString("A", "K", "same"));
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(ini.WriteString("A", "K", "other"));
  EXPECT_EQ(writes, 1);
}

TEST(IniFileTest, WriteIntoMissingFolderFails) {
  TempFolder folder;
  const auto path = folder / "absent" / "app.ini";
  IniFile ini(path);
  // A failed write does not create the missing folder and does not keep the value in memory.
  EXPECT_FALSE(ini.WriteString("A", "k", "1"));
  EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
  EXPECT_EQ(ini.ReadValue("A", "k"), std::nullopt);
}

TEST(IniFileTest, WriteToFullDeviceFails) {
  // Without a full device to write to, the test is skipped.
  const auto full_disk = test_support::FullDiskFile("app.ini");
  if (!full_disk) GTEST_SKIP() << test_support::kNoFullDisk;
  IniFile ini(*full_disk);
  EXPECT_EQ(ini.ReadValue("A", "k"), std::nullopt);
  EXPECT_FALSE(ini.WriteString("A", "k", "1"));
}

// The folder disappears between loading and writing: the write fails, the file keeps its bytes,
// and the failed value is not carried into the next write.
TEST(IniFileTest, FailedWriteLeavesThePreviousFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "run");
  const auto path = folder / "run" / "app.ini";
  const std::string before = "[A]\r\nk=1\r\n; kept\r\n";
  PutFile(path, before);
  IniFile ini(path);

  // Renaming the folder makes the path missing when the write comes.
  std::filesystem::rename(folder / "run", folder / "away");
  EXPECT_FALSE(ini.WriteString("A", "k", "2"));
  EXPECT_EQ(FileBytes(folder / "away" / "app.ini"), before);
  EXPECT_EQ(ini.ReadValue("A", "k"), "1");

  std::filesystem::rename(folder / "away", folder / "run");
  EXPECT_TRUE(ini.WriteString("A", "m", "3"));
  // The next write adds only m after k, before the comment, because the failed value was not kept.
  EXPECT_EQ(FileBytes(path), "[A]\r\nk=1\r\nm=3\r\n; kept\r\n");
  // Exactly one entry is left in the folder, so the writes leave no other file beside app.ini.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "run"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace pelicon::settings

namespace pelicon::settings {
namespace {

// A file read from bytes lists its keys as reading them one by one gives them, and is written
// whole in memory.
TEST(IniFileTest, ContentGivenAsBytesListsItsKeysAndIsBuiltInMemory) {
  // The byte-order mark is skipped, and "Loose" comes before any section. Entries list it with an
  // empty section, leave out the comment and the line without "=", strip the quotes, and keep both
  // duplicate keys of Other as written.
  const IniFile ini = IniFile::FromContent(
      "\xEF\xBB\xBFLoose=1\r\n[Sec]\r\n; Key=comment\r\n Key = \" a \" \r\nno equals\r\n"
      "[Other]\r\nKey=2\r\nkey=3\r\n");
  const std::vector<IniFile::Entry> entries = ini.Entries();
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {
      {"", "Loose", "1"}, {"Sec", "Key", " a "}, {"Other", "Key", "2"}, {"Other", "key", "3"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((std::vector<std::string>{entries[i].section, entries[i].key, entries[i].value}),
              expected[i]);
  }
  EXPECT_EQ(ini.ReadValue("Sec", "Key"), " a ");

  int writes = 0;
  // The callback stands in for the disk and is called once per write, and Content() returns the
  // text built in memory. The third write adds z to the existing section B instead of making a new
  // B.
  IniFile built = IniFile::FromContent("; heading\r\n", {}, [&](const auto&, std::string_view) {
    ++writes;
    return true;
  });
  ASSERT_TRUE(built.WriteString("B", "x", "1"));
  ASSERT_TRUE(built.WriteString("A", "y", "2"));
  ASSERT_TRUE(built.WriteString("B", "z", "3"));
  EXPECT_EQ(built.Content(), "; heading\r\n[B]\r\nx=1\r\nz=3\r\n[A]\r\ny=2\r\n");
  EXPECT_EQ(writes, 3);
}

}  // namespace
}  // namespace pelicon::settings
