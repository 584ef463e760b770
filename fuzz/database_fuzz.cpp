// The database loader and the field reader against arbitrary files and lines.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "database/load_database.h"
#include "database/record_fields.h"
#include "database/save_database.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelicon::database;
  DeviceList list;
  LoadDatabase(pelicon::fuzz::InputFile(data, size, "fuzz.qvt"), list);
  // Whatever was loaded saves into a file that loads back with the same records, value for value.
  // (A password shorter than its 8 characters, possible only in a hand-edited file, reads back
  // longer.)
  const std::string saved = DatabaseFileContent(list);
  DeviceList again;
  LoadDatabase(pelicon::fuzz::InputFile(reinterpret_cast<const std::uint8_t*>(saved.data()),
                                        saved.size(), "again.qvt"),
               again);
  if (again.Count() != list.Count()) __builtin_trap();
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    DeviceRecord expected = list.At(i);
    const DeviceRecord& read = again.At(i);
    if (FieldText(expected.ServerPassword).size() < 8) {
      std::memcpy(expected.ServerPassword, read.ServerPassword, sizeof expected.ServerPassword);
    }
    if (!(read == expected)) __builtin_trap();
  }

  const std::string_view line(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"PASSWORD=", "PIN=", "APNAPN=", "IP=", "USSD=", "PERIODWR="}) {
    char out[64];
    const auto n = ExtractField(line, key, key[1] == 'A' ? 8 : 0, sizeof out, out);
    if (n >= static_cast<std::int32_t>(sizeof out)) __builtin_trap();
  }
  return 0;
}
