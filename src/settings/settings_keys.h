#pragma once
// The program's defaults and last choices kept in the settings file: one value per key, with the
// default a missing key reads as, loaded when the window is first shown and saved at exit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace pelicon::settings {

// The server address offered before the user has set one (a documentation address, RFC 5737).
constexpr std::string_view kDefaultServerAddress = "192.0.2.10";

// Shown in a message box when a key cannot be written; %s is the file's path.
constexpr std::string_view kUnableToWriteFormat = "Unable to write to %s";
std::string UnableToWriteMessage(std::string_view path);

// Texts are code page 1251 bytes. Members are named after their keys; each holds the value the key
// reads as when missing.
struct SettingsValues {
  // "APN": the GPRS access values typed by hand.
  std::string ApnDef;
  std::string UserDef;
  std::string PasswordDef;
  // "SERVER"
  std::string ServPassDef;
  std::string IP = std::string(kDefaultServerAddress);
  std::string Port = "2225";
  // "DEVICE"
  std::string PeriodSendDef = "120";  // sending period, Edit2
  std::string PeriodDef = "5";        // recording period, Edit1
  bool SMS1 = false;
  bool SMS2 = false;
  bool COUNT1 = false;  // CheckBox1
  bool COUNT2 = false;  // CheckBox2
  bool TEMP1 = false;   // TempBox1
  bool TEMP2 = false;   // TempBox2
  bool GPRS1 = false;
  bool GPRS2 = false;
  std::int32_t InputBox1 = 0;  // 0 "Масса (-)", 1 "Питание (+)"
  std::int32_t InputBox2 = 0;
  std::string TelNum1;
  std::string TelNum2;
  std::string AnalogTime = "3600";
  std::string CounterTime = "3600";
  // "MISC"
  bool UnRead = false;  // UnReadBox
  // "DEVICE"
  std::string AkkNumber;
  std::string TelUp1;
  std::string TelUp2;
  // "NET"
  std::string USSD;
  std::int32_t Operator = 4;  // OperatorList entry: 0 "МТС" ... 4 "Другой", -1 none
  // "FILE"
  std::string LastRoziDB;      // full path of the last database file
  std::string LastRoziDBUtf8;  // the same path as UTF-8, kept only when code page 1251 lacks some
                               // of its characters (see last_database.h)

  bool operator==(const SettingsValues&) const = default;
};

// Every key, in the order the window loads them; a missing key or a value that does not parse keeps
// the default.
SettingsValues LoadSettings(const IniFile& ini);

// Writes every key, one write each, in the order the program has always saved them (so a new file
// gets its sections in that order: APN, SERVER, DEVICE, FILE, NET, MISC), then forces the file to
// the disk. Stops at the first key that cannot be written and returns false; the keys after it are
// not written. "LastRoziDBUtf8" is written only when it holds a path or the file has it already, so
// that it never stays behind with an old path.
bool SaveSettings(IniFile& ini, const SettingsValues& values);

// SaveSettings; when the file cannot be written (its folder or its disk is read-only, it is not a
// regular file) and `copy` names another file, the whole file is saved as `copy` instead, its
// folder made when missing. `ini.Path()` tells where the values went, or the last file that failed.
bool SaveSettingsOrCopy(IniFile& ini, const SettingsValues& values,
                        const std::filesystem::path& copy);

}  // namespace pelicon::settings
