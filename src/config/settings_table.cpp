// Checks of the table of settings, made when it is compiled.

#include "config/settings_table.h"

namespace pelicon::config {
namespace {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Each declaration stands at the place of its id.
consteval bool InTheOrderOfTheirIds() {
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (static_cast<std::size_t>(kSettings[i].id) != i) return false;
  }
  return true;
}
static_assert(InTheOrderOfTheirIds());

// Names, captions, settings-file keys, profile keys (their key names alone, since the command
// line's JSON uses them without sections) and record keys each name one setting.
consteval bool EachNameNamesOneSetting() {
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const SettingDecl& a = kSettings[i];
    if (a.name.empty() || a.caption.empty() || a.profile_key.empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const SettingDecl& b = kSettings[j];
      if (a.name == b.name || a.caption == b.caption) return false;
      if (SameIgnoringCase(a.profile_key.key, b.profile_key.key)) return false;
      if (!a.settings_key.empty() && SameIgnoringCase(a.settings_key.key, b.settings_key.key)) {
        return false;
      }
      if (!a.record_key.empty() && a.record_key == b.record_key) return false;
    }
  }
  return true;
}
static_assert(EachNameNamesOneSetting());

// A profile uses the settings file's key where the file has one; a per-tracker setting is in no
// profile, and has no section; only texts are numbers with a range, or have a typing rule; lists,
// and only lists, have entries.
consteval bool KeysAndChecksAgree() {
  for (const SettingDecl& s : kSettings) {
    if (!s.settings_key.empty() && (s.settings_key.section != s.profile_key.section ||
                                    s.settings_key.key != s.profile_key.key)) {
      return false;
    }
    if (s.per_tracker != s.profile_key.section.empty()) return false;
    if (s.largest >= 0 && KindOf(s.id) != ValueKind::kText) return false;
    if (s.typing != Typing::kAny && KindOf(s.id) != ValueKind::kText) return false;
    if ((EntryCount(s.id) > 0) != (KindOf(s.id) == ValueKind::kEntry)) return false;
  }
  return true;
}
static_assert(KeysAndChecksAgree());

}  // namespace
}  // namespace pelicon::config
