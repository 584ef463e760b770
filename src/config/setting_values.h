#pragma once
// Settings taken one by one, by their declarations: the value of one setting, a set of values, and
// the way between them and TrackerFields.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "text/cp1251.h"

namespace pelicon::config {

// A text, a flag or a list entry, as the setting's ValueKind says.
using SettingValue = std::variant<text::Cp1251String, bool, std::int32_t>;

// The value a setting holds in `fields`. A mode flag is on while its input is in its mode.
SettingValue GetSetting(const TrackerFields& fields, SettingId id);

// Puts a value into `fields`; a value of another kind than the setting's is ignored. Turning a mode
// flag on puts its input in that mode; turning it off leaves the input without a mode only when it
// was in that mode (as unchecking a radio button does).
void SetSetting(TrackerFields& fields, SettingId id, const SettingValue& value);

// The settings whose values differ between `a` and `b`, in the order of the table.
std::vector<SettingId> DifferingSettings(const TrackerFields& a, const TrackerFields& b);

// One value per setting, each of its setting's kind (an empty text, off, entry 0 to begin with).
class SettingValues {
 public:
  SettingValues();

  const SettingValue& operator[](SettingId id) const { return values_[Index(id)]; }
  // A value of another kind than the setting's is ignored.
  void Set(SettingId id, SettingValue value);

  const text::Cp1251String& Text(SettingId id) const;
  bool Flag(SettingId id) const;
  std::int32_t Entry(SettingId id) const;

  bool operator==(const SettingValues&) const = default;

 private:
  static std::size_t Index(SettingId id) { return static_cast<std::size_t>(id); }
  std::array<SettingValue, kSettingCount> values_;
};

}  // namespace pelicon::config
