// The settings file reader against arbitrary files, and a write into whatever it read.

#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelicon::settings;
  std::string written;
  // The callback handed to IniFile keeps whatever content it is given in `written` and answers
  // true, so writes succeed without the path being written.
  IniFile ini(pelicon::fuzz::InputFile(data, size, "fuzz.ini"),
              [&written](const std::filesystem::path&, std::string_view content) {
                written.assign(content);
                return true;
              });
  const SettingsValues values = LoadSettings(ini);
  // However malformed the file, the server address that loading gives back must not be longer than
  // kMaxValueLength.
  if (values.tracker.Text(pelicon::config::SettingId::kServerAddress).size() > kMaxValueLength) {
    __builtin_trap();
  }
  // Whatever the file held before, reading a key right after writing it must give back the value
  // just written.
  ini.WriteString("DEVICE", "PeriodDef", "5");
  if (ini.ReadString("DEVICE", "PeriodDef", "") != "5") __builtin_trap();
  return 0;
}
