/*
 * Converts a setting's value between the text a file holds, the typed value and the words a
 * message shows. The setting's value kind picks the case: text, flag or list entry. FileValueText
 * writes the forms ParseFileValue accepts. Each switch ends with an empty result for a kind none
 * of its cases handles.
 */
#include "fleet/setting_text.h"

#include "device/value_checks.h"
#include "text/integer_text.h"

namespace pelicon::fleet {
namespace {

using config::ValueKind;

FileValue Problem(std::string problem) { return {std::nullopt, std::move(problem)}; }

std::string EntriesText(config::SettingId id) {
  std::string text;
  const config::EntryCaptions& entries = config::Declaration(id).entries;
  for (std::int32_t i = 0; i < config::EntryCount(id); ++i) {
    // Entries are joined by ", " and by " или " before the last, so three entries read "0 («a»), 1
    // («b») или 2 («c»)".
    if (!text.empty()) text += i + 1 == config::EntryCount(id) ? " или " : ", ";
    text += std::to_string(i) + " («" + std::string(entries[static_cast<std::size_t>(i)]) + "»)";
  }
  return text;
}

}  // namespace

FileValue ParseFileValue(config::SettingId id, std::string_view cp1251) {
  switch (config::KindOf(id)) {
    case ValueKind::kText: {
      text::Cp1251String value(cp1251);
      std::string problem = device::TextProblem(id, value);
      if (!problem.empty()) return Problem(std::move(problem));
      return {std::move(value), {}};
    }
    case ValueKind::kFlag:
      // Only the exact texts "1" and "0" count; "true", " 1" or "01" are refused.
      if (cp1251 == "1" || cp1251 == "0") return {cp1251 == "1", {}};
      return Problem("должно быть 1 (да) или 0 (нет)");
    case ValueKind::kEntry: {
      const std::optional<std::int32_t> entry = text::ParseInteger(cp1251);
      // -1 is accepted as "no entry", and then 0 up to EntryCount-1; with 3 entries, -1 to 2 pass
      // and 3 is refused.
      if (entry && *entry >= -1 && *entry < config::EntryCount(id)) return {*entry, {}};
      return Problem("должно быть " + EntriesText(id));
    }
  }
  // Reached only for a kind none of the cases handles: no value and an empty problem.
  return Problem({});
}

std::string FileValueText(config::SettingId id, const config::SettingValue& value) {
  switch (config::KindOf(id)) {
    case ValueKind::kText:
      return std::get<text::Cp1251String>(value).bytes();
    case ValueKind::kFlag:
      return std::get<bool>(value) ? "1" : "0";
    case ValueKind::kEntry:
      return std::to_string(std::get<std::int32_t>(value));
  }
  return {};
}

text::Cp1251String ShownValue(config::SettingId id, const config::SettingValue& value) {
  switch (config::KindOf(id)) {
    case ValueKind::kText:
      return std::get<text::Cp1251String>(value);
    case ValueKind::kFlag:
      return text::Cp1251(std::get<bool>(value) ? "да" : "нет");
    case ValueKind::kEntry: {
      const std::int32_t entry = std::get<std::int32_t>(value);
      // -1 (no entry) and any number outside the captions show as "нет" instead of indexing the
      // captions.
      if (entry < 0 || entry >= config::EntryCount(id)) return text::Cp1251("нет");
      return text::Cp1251(config::Declaration(id).entries[static_cast<std::size_t>(entry)]);
    }
  }
  return {};
}

text::Cp1251String Caption(config::SettingId id) {
  return text::Cp1251(config::Declaration(id).caption);
}

}  // namespace pelicon::fleet
