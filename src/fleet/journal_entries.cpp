/*
 * Builds the journal entries of a read, a write and a check, turning the tracker's firmware number
 * and setting values into the texts the journal writes. Every setting change goes through Change,
 * which takes the caption and the masking from the setting's declaration. A write lists the
 * settings the write steps send at that firmware version, compared with the earlier read where a
 * read asks for them. A check lists each difference the read-back comparison found.
 */
#include "fleet/journal_entries.h"

#include <algorithm>
#include <string>

#include "config/setting_values.h"
#include "device/read_steps.h"
#include "device/write_steps.h"
#include "fleet/setting_text.h"

namespace pelicon::fleet {
namespace {

// Secrecy comes from the declaration, not from the caller, so a setting declared secret always has
// its values masked by the journal.
SettingChange Change(config::SettingId id, text::Cp1251String old_value,
                     text::Cp1251String new_value) {
  return {Caption(id), std::move(old_value), std::move(new_value),
          config::Declaration(id).secret ? Secrecy::kSecret : Secrecy::kShown};
}

}  // namespace

text::Cp1251String FirmwareText(std::optional<int> firmware_version) {
  if (!firmware_version) return {};
  // The last decimal digit is the minor number: 36 gives "3.6", 120 gives "12.0", 5 gives "0.5".
  return text::Cp1251String(std::to_string(*firmware_version / 10) + "." +
                            std::to_string(*firmware_version % 10));
}

JournalEntry ReadEntry(std::int32_t serial, std::optional<int> firmware_version,
                       const text::Cp1251String& outcome) {
  // A read lists no changes, and its firmware may be unknown (empty text).
  return {serial, FirmwareText(firmware_version), JournalOperation::kRead, outcome, {}};
}

JournalEntry WriteEntry(std::int32_t serial, int firmware_version,
                        const text::Cp1251String& outcome, const config::TrackerFields* before,
                        const config::TrackerFields& written) {
  JournalEntry entry{serial, FirmwareText(firmware_version), JournalOperation::kWrite, outcome, {}};
  // The settings a read asks for at this version; only these can have a known value in `before`.
  const std::vector<config::SettingId> asked = device::AskedSettings(firmware_version);
  for (const config::SettingId id : device::SentSettings(device::WriteSteps(), firmware_version)) {
    if (id == config::SettingId::kSerialNumber) continue;  // the line's own column
    const config::SettingValue now = config::GetSetting(written, id);
    // A setting is known only when there is a `before` and a read asks for it. An unknown one is
    // listed from "?" even if its value did not change, because nobody can tell.
    const bool known =
        before != nullptr && std::find(asked.begin(), asked.end(), id) != asked.end();
    if (!known) {
      entry.changes.push_back(Change(id, text::Cp1251String(kUnknownValue), ShownValue(id, now)));
      continue;
    }
    const config::SettingValue then = config::GetSetting(*before, id);
    // Values are compared as setting values, so a setting sent unchanged stays out of the journal.
    if (then != now) entry.changes.push_back(Change(id, ShownValue(id, then), ShownValue(id, now)));
  }
  return entry;
}

JournalEntry CheckEntry(std::int32_t serial, int firmware_version, const CheckResult& check) {
  JournalEntry entry{serial, FirmwareText(firmware_version), JournalOperation::kCheck,
                     CheckVerdict(check, 0), {}};
  for (const SettingDifference& difference : check.differences) {
    // The written value is logged as the old value and the read-back value as the new one.
    entry.changes.push_back(Change(difference.setting,
                                   ShownValue(difference.setting, difference.written),
                                   ShownValue(difference.setting, difference.read_back)));
  }
  return entry;
}

}  // namespace pelicon::fleet
