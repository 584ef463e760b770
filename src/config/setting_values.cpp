/*
 * Reads and writes single settings of TrackerFields through each declaration's member pointer. A
 * plain member is copied, and a ModeFlag compares or sets an input's mode. SettingValues keeps one
 * variant per setting, indexed by SettingId. Its getters fall back to an empty text, false or 0
 * when the stored alternative does not match. Set and SetSetting both drop values of the wrong
 * kind through OfKind.
 */
#include "config/setting_values.h"

#include <type_traits>
#include <utility>

namespace pelicon::config {
namespace {

// These indices must match the order of the alternatives in SettingValue: the text is 0, the bool
// 1 and the int32 2.
constexpr std::size_t KindIndex(ValueKind kind) {
  switch (kind) {
    case ValueKind::kText:
      return 0;
    case ValueKind::kFlag:
      return 1;
    case ValueKind::kEntry:
      return 2;
  }
  return 0;
}

bool OfKind(SettingId id, const SettingValue& value) {
  return value.index() == KindIndex(KindOf(id));
}

}  // namespace

SettingValue GetSetting(const TrackerFields& fields, SettingId id) {
  return std::visit(
      [&](const auto& member) -> SettingValue {
        using M = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<M, ModeFlag>) {
          // `.` binds tighter than `.*`, so this reads the input's mode through member.mode and
          // compares it with member.on.
          return fields.*member.mode == member.on;
        } else {
          return fields.*member;
        }
      },
      Declaration(id).member);
}

void SetSetting(TrackerFields& fields, SettingId id, const SettingValue& value) {
  if (!OfKind(id, value)) return;
  std::visit(
      [&](const auto& member) {
        using M = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<M, ModeFlag>) {
          fields.*member.mode = CheckMode(fields.*member.mode, member.on, std::get<bool>(value));
        } else {
          using Field = std::remove_reference_t<decltype(fields.*member)>;
          // OfKind has already checked that the value holds this member's type.
          fields.*member = std::get<Field>(value);
        }
      },
      Declaration(id).member);
}

std::vector<SettingId> DifferingSettings(const TrackerFields& a, const TrackerFields& b) {
  std::vector<SettingId> differing;
  for (const SettingDecl& setting : kSettings) {
    // Mode flags compare as booleans, so a change of mode shows as two settings. For example,
    // moving input 1 from cumulative to periodic turns kInput1Cumulative off and kInput1Periodic
    // on.
    if (GetSetting(a, setting.id) != GetSetting(b, setting.id)) differing.push_back(setting.id);
  }
  return differing;
}

SettingValues::SettingValues() {
  for (const SettingDecl& setting : kSettings) {
    switch (KindOf(setting.id)) {
      case ValueKind::kText:
        // Each slot starts as the alternative of its own kind, so the getters and operator== see
        // the declared kind.
        values_[Index(setting.id)] = text::Cp1251String();
        break;
      case ValueKind::kFlag:
        values_[Index(setting.id)] = false;
        break;
      case ValueKind::kEntry:
        values_[Index(setting.id)] = std::int32_t{0};
        break;
    }
  }
}

void SettingValues::Set(SettingId id, SettingValue value) {
  if (OfKind(id, value)) values_[Index(id)] = std::move(value);
}

const text::Cp1251String& SettingValues::Text(SettingId id) const {
  // A static empty text lets a mismatch return a reference that outlives the call.
  static const text::Cp1251String kNone;
  const auto* text = std::get_if<text::Cp1251String>(&values_[Index(id)]);
  return text != nullptr ? *text : kNone;
}

bool SettingValues::Flag(SettingId id) const {
  const auto* flag = std::get_if<bool>(&values_[Index(id)]);
  return flag != nullptr && *flag;
}

std::int32_t SettingValues::Entry(SettingId id) const {
  const auto* entry = std::get_if<std::int32_t>(&values_[Index(id)]);
  return entry != nullptr ? *entry : 0;
}

}  // namespace pelicon::config
