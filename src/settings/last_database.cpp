/*
 * Moves the last database path between its two keys; the UTF-8 key is trusted only while it
 * encodes back to the code page key's bytes.
 */
#include "settings/last_database.h"

#include "text/cp1251.h"

namespace pelicon::settings {

std::string LastDatabasePath(const SettingsValues& values) {
  if (!values.LastRoziDBUtf8.empty() &&
      text::Utf8ToCp1251(values.LastRoziDBUtf8).bytes == values.LastRoziDB) {
    return values.LastRoziDBUtf8;
  }
  return text::Cp1251ToUtf8(values.LastRoziDB);
}

void SetLastDatabasePath(SettingsValues& values, std::string_view utf8_path) {
  text::EncodeResult encoded = text::Utf8ToCp1251(utf8_path);
  values.LastRoziDB = std::move(encoded.bytes);
  // Left empty when the whole path encoded.
  values.LastRoziDBUtf8 = encoded.unencodable ? std::string(utf8_path) : std::string();
}

}  // namespace pelicon::settings
