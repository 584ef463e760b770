/*
 * Reads and writes profiles. ReadText turns INI text into a Profile: it accepts only the operator
 * key and the profile keys of the settings Profile::Holds, each once, and stops at the first bad
 * key or value with a refusal that names it. ProfileContent goes the other way, writing each value
 * the profile gives, in declaration order, into a fresh INI file in memory. Profile keeps one
 * optional value per setting, indexed by the setting's id. Set drops any value of a setting not
 * held or of the wrong kind.
 */
#include "fleet/profile.h"

#include <algorithm>
#include <vector>

#include "files/atomic_file.h"
#include "fleet/file_text.h"
#include "fleet/setting_text.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"
#include "text/integer_text.h"

namespace pelicon::fleet {
namespace {

using config::IniKey;
using config::SettingId;

// The first line of a profile the program writes.
constexpr std::string_view kHeading = "; Pelicon: профиль настроек приборов";

// The comparison ignores case only for ASCII letters: "perioddef" matches "PeriodDef", but cp1251
// Cyrillic bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// Both the section and the key are compared ignoring ASCII case.
bool IsKey(const IniKey& key, std::string_view section, std::string_view name) {
  return SameName(key.section, section) && SameName(key.key, name);
}

// "[DEVICE] PeriodDef"; a key before any section by its name alone.
std::string KeyName(std::string_view section, std::string_view key) {
  // A key with no section is named by the key alone.
  if (section.empty()) return std::string(key);
  return "[" + std::string(section) + "] " + std::string(key);
}

std::string KeyName(const IniKey& key) { return KeyName(key.section, key.key); }

// A value as the file holds it: in double quotes when reading would otherwise lose a blank or a
// quote at either end.
std::string Quoted(std::string value) {
  // A leading or trailing blank, tab or quote of either kind causes quoting: " abc" is written as
  // "\" abc\"". An empty value is written bare.
  const auto loses = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  if (!value.empty() && (loses(value.front()) || loses(value.back()))) return '"' + value + '"';
  return value;
}

ProfileResult Refusal(std::string key, const text::Cp1251String& message) {
  ProfileResult result;
  result.error = message;
  result.key = std::move(key);
  return result;
}

// "[DEVICE] PeriodDef: значение «3o» может содержать только цифры".
ProfileResult BadValue(const IniKey& key, std::string_view value, const std::string& problem) {
  return Refusal(KeyName(key), text::Cp1251(KeyName(key) + ": значение «") +
                                   text::Cp1251String(value) + text::Cp1251("» " + problem));
}

ProfileResult ReadText(const FileText& text) {
  // A file that could not be read gives its error, with no key named.
  if (!text.Ok()) return Refusal({}, text.error);
  const settings::IniFile ini = settings::IniFile::FromContent(text.cp1251);
  ProfileResult result;
  std::vector<std::string> seen;
  for (const settings::IniFile::Entry& entry : ini.Entries()) {
    const IniKey* key = nullptr;
    std::optional<SettingId> setting;
    if (IsKey(settings::kOperatorKey, entry.section, entry.key)) {
      key = &settings::kOperatorKey;
    } else {
      // Only the declarations of settings a profile holds are matched, so the key of a per-tracker
      // setting is refused as unknown.
      for (const config::SettingDecl& decl : config::kSettings) {
        if (Profile::Holds(decl.id) && IsKey(decl.profile_key, entry.section, entry.key)) {
          key = &decl.profile_key;
          setting = decl.id;
        }
      }
    }
    if (key == nullptr) {
      const std::string named = KeyName(entry.section, entry.key);
      return Refusal(named, text::Cp1251String(named) + text::Cp1251(": такого ключа в профиле нет"));
    }
    // Duplicates are found by the declared spelling, so "[device] perioddef" after "[DEVICE]
    // PeriodDef" counts as the same key twice.
    if (std::find(seen.begin(), seen.end(), KeyName(*key)) != seen.end()) {
      return Refusal(KeyName(*key), text::Cp1251(KeyName(*key) + ": ключ указан дважды"));
    }
    seen.push_back(KeyName(*key));
    // No setting means this is the operator key. Its value must be an integer from -1 to
    // kOperatorCount - 1; with a count of 5 that is -1 to 4.
    if (!setting) {
      const std::optional<std::int32_t> entry_number = text::ParseInteger(entry.value);
      if (!entry_number || *entry_number < -1 || *entry_number >= settings::kOperatorCount) {
        return BadValue(*key, entry.value,
                        "должно быть числом от -1 до " +
                            std::to_string(settings::kOperatorCount - 1));
      }
      result.profile.operator_entry = *entry_number;
      continue;
    }
    // A refused value comes back without a value but with a problem text, which completes the
    // message.
    FileValue value = ParseFileValue(*setting, entry.value);
    if (!value.value) return BadValue(*key, entry.value, value.problem);
    result.profile.Set(*setting, std::move(*value.value));
  }
  // Every refusal builds a fresh result, so a failed read never carries a partly read profile.
  return result;
}

}  // namespace

bool Profile::Holds(SettingId id) {
  const config::SettingDecl& setting = config::Declaration(id);
  // A setting is held when it is not per tracker and either the write sends it or the database
  // record has a key for it.
  return !setting.per_tracker && (config::IsWritten(id) || !setting.record_key.empty());
}

Profile Profile::Of(const config::TrackerFields& fields, std::int32_t operator_entry) {
  Profile profile;
  for (const config::SettingDecl& setting : config::kSettings) {
    if (Holds(setting.id)) profile.Set(setting.id, config::GetSetting(fields, setting.id));
  }
  profile.operator_entry = operator_entry;
  return profile;
}

void Profile::Set(SettingId id, config::SettingValue value) {
  // The kind check compares the variant index with that of a default TrackerFields value, so an
  // integer given for a text setting is silently dropped.
  if (!Holds(id) || value.index() != config::GetSetting(config::TrackerFields(), id).index()) {
    return;
  }
  values_[static_cast<std::size_t>(id)] = std::move(value);
}

void Profile::ApplyTo(config::TrackerFields& fields) const {
  for (const config::SettingDecl& setting : config::kSettings) {
    // Declaration order matters: a later setting can overwrite what an earlier one set. The
    // modeless-input pass runs afterwards, so it sees the final modes.
    if (const auto& value = Get(setting.id)) config::SetSetting(fields, setting.id, *value);
  }
  config::MakeModelessInputsOrdinary(fields);
}

std::string ProfileContent(const Profile& profile) {
  // Every key goes into a file made afresh, in memory.
  settings::IniFile ini = settings::IniFile::FromContent(
      text::Cp1251(kHeading).bytes() + "\r\n", {},
      [](const std::filesystem::path&, std::string_view) { return true; });
  for (const config::SettingDecl& setting : config::kSettings) {
    if (const auto& value = profile.Get(setting.id)) {
      ini.WriteString(setting.profile_key.section, setting.profile_key.key,
                      Quoted(FileValueText(setting.id, *value)));
    }
    // The operator is written when the loop reaches the USSD declaration, whether or not the
    // profile gives a USSD value.
    if (setting.id == SettingId::kUssd && profile.operator_entry) {
      ini.WriteInteger(settings::kOperatorKey.section, settings::kOperatorKey.key,
                       *profile.operator_entry);
    }
  }
  return ini.Content();
}

// The bytes are decoded first (UTF-8 when they begin with the byte-order mark) and then parsed.
ProfileResult ReadProfile(std::string_view bytes) { return ReadText(DecodeFileText(bytes)); }

ProfileResult LoadProfile(const std::filesystem::path& path) {
  return ReadText(ReadFileText(path));
}

bool SaveProfile(const std::filesystem::path& path, const Profile& profile) {
  // It holds passwords: a new file is readable by its owner only.
  return files::WriteFileAtomically(path, ProfileContent(profile), {.owner_only_when_new = true});
}

}  // namespace pelicon::fleet
