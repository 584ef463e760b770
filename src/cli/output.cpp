/*
 * Formats setting values, serials and JSON for printing, and lays rows out in columns whose widths
 * are measured with TextWidth.
 */
#include "cli/output.h"

#include <algorithm>
#include <variant>

#include "cli/text_width.h"
#include "device/detection.h"

namespace pelicon::cli {

std::string SerialText(std::int32_t serial) {
  return text::Cp1251ToUtf8(device::SerialCaption(serial));
}

std::string ValueText(const config::SettingValue& value) {
  if (const auto* text = std::get_if<text::Cp1251String>(&value)) return text::Cp1251ToUtf8(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "1" : "0";
  return std::to_string(std::get<std::int32_t>(value));
}

Json ValueJson(const config::SettingValue& value) {
  if (const auto* text = std::get_if<text::Cp1251String>(&value)) return text::Cp1251ToUtf8(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  return std::get<std::int32_t>(value);
}

std::string JsonText(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string Columns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; widths grow to the longest row, and a short row simply ends
    // early.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], TextWidth(row[i]));
    }
  }
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Each cell but a row's last is padded to its column width plus two; with widths 3 and 5,
      // the row "ab", "x" gives "ab   x".
      out += i + 1 < row.size() ? PadToWidth(row[i], widths[i] + 2) : row[i];
    }
    out += '\n';
  }
  return out;
}

}  // namespace pelicon::cli
