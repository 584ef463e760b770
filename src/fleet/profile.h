#pragma once
// A profile: the settings one fleet of trackers shares, kept in a file (".qvp") to be given to each
// of them. It holds every setting the write sends and every one the database record keeps (the
// USSD code), except those of one tracker (the serial number, the SIM's PIN and phone number, which
// a list of trackers gives), and the operator the window's presets come from.
//
// The file is an INI file in the settings file's form and code page (1251), with each setting's
// profile key (config/settings_table.h: the settings file's key where it has one) and the
// operator's key "NET" "Operator". A text is written as it is, between double quotes when it
// starts or ends with a blank or a quote (which reading would otherwise take off); a flag "1" or
// "0"; a list entry its number. A profile need not give every setting: a setting it does not give
// keeps its value when the profile is applied.
//
// Reading refuses the whole profile, with the key named, when a key is none of these (or comes
// twice), or a value is one the window's fields would refuse (device/value_checks.h). A file that
// starts with the UTF-8 byte-order mark is read as UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/setting_values.h"
#include "config/tracker_fields.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

inline constexpr std::string_view kProfileExtension = ".qvp";

class Profile {
 public:
  // Whether a profile holds the setting.
  static bool Holds(config::SettingId id);

  // A profile of every setting it holds, as `fields` has them, and the operator entry.
  static Profile Of(const config::TrackerFields& fields, std::int32_t operator_entry);

  // The value the profile gives the setting; nothing when it gives none.
  const std::optional<config::SettingValue>& Get(config::SettingId id) const {
    return values_[static_cast<std::size_t>(id)];
  }
  // A value of a setting the profile does not hold, or of another kind, is ignored.
  void Set(config::SettingId id, config::SettingValue value);

  // The OperatorList entry (-1 none, 0 "МТС" ... 4 "Другой"); nothing when the profile gives none.
  std::optional<std::int32_t> operator_entry;

  // Puts the values the profile gives into `fields`, in the order of their declarations (so both
  // counter modes of an input on give the periodic one, declared after); an input left without a
  // mode is an ordinary input.
  void ApplyTo(config::TrackerFields& fields) const;

  bool operator==(const Profile&) const = default;

 private:
  std::array<std::optional<config::SettingValue>, config::kSettingCount> values_;
};

// The file of a profile: every value it gives, in the order of the declarations, the operator after
// the USSD code.
std::string ProfileContent(const Profile& profile);

struct ProfileResult {
  Profile profile;           // empty unless the profile was read whole
  std::string key;           // the key the error is about ("[DEVICE] PeriodDef"); may be empty
  text::Cp1251String error;  // empty when the profile was read whole

  bool Ok() const { return error.empty(); }
};

ProfileResult ReadProfile(std::string_view bytes);

// Reads the file at `path` as ReadProfile does; only a regular file is read.
ProfileResult LoadProfile(const std::filesystem::path& path);

// Writes ProfileContent(profile) as the whole file at `path`, replacing it only once the new
// content is complete (a name that is not a regular file is refused). False when it was not
// written.
bool SaveProfile(const std::filesystem::path& path, const Profile& profile);

}  // namespace pelicon::fleet
