#pragma once
// How results are printed: values of settings as text and as JSON, aligned columns, and JSON text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/setting_values.h"

namespace pelicon::cli {

// JSON objects keep their keys in the order they were put in.
using Json = nlohmann::ordered_json;

// The serial number of a tracker as it is shown: "00042".
std::string SerialText(std::int32_t serial);

// A value as a settings file or a profile writes it: a text as it is (UTF-8), a flag "1" or "0",
// a list entry its number.
std::string ValueText(const config::SettingValue& value);

// A value in JSON: a text a string, a flag true or false, a list entry a number.
Json ValueJson(const config::SettingValue& value);

// The JSON text of a value, indented, with a line end; bytes that are not UTF-8 are replaced.
std::string JsonText(const Json& json);

// Rows of cells as lines, each column as wide as its widest cell, two blanks between columns;
// the last column is not padded.
std::string Columns(const std::vector<std::vector<std::string>>& rows);

}  // namespace pelicon::cli
