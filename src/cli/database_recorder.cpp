/*
 * Stores the fields written to a tracker as a database record: both periods must parse as integers
 * before the file is touched, then StoreDeviceRecord runs inside DatabaseFile::Change, so storing
 * and saving happen under its lock. A null file records nothing.
 */
#include "cli/database_recorder.h"

#include <algorithm>
#include <string>

#include "text/integer_text.h"

namespace pelicon::cli {

fleet::TrackerRecorder::Result DatabaseRecorder::Record(const config::TrackerFields& f) {
  if (file_ == nullptr) return {};
  const auto period_write = text::ParseInteger(f.recording_period.view());
  const auto period_send = text::ParseInteger(f.sending_period.view());
  // A bad period stops the job, its message naming the recording period when that one fails, else
  // the sending period.
  if (!period_write || !period_send) {
    return {.go_on = false,
            .not_recorded = text::NotAValidIntegerMessage(!period_write ? f.recording_period
                                                                        : f.sending_period)};
  }
  database::StoreResult stored{};
  const auto serial = text::ParseInteger(f.serial_number.view());
  const std::optional<database::SaveResult> saved = file_->Change([&](database::DeviceList& list) {
    stored = database::StoreDeviceRecord(list, f.serial_number, f.pin, f.server_password,
                                         *period_write, *period_send, f.apn, f.apn_user,
                                         f.apn_password, f.server_address, f.server_port, f.phone,
                                         f.ussd);
    return stored.outcome == database::StoreOutcome::kAdded ||
           stored.outcome == database::StoreOutcome::kReplaced;
  });
  if (stored.outcome == database::StoreOutcome::kNotAnInteger) {
    return {.go_on = false, .not_recorded = text::NotAValidIntegerMessage(f.serial_number)};
  }
  // A full list refuses the record; so may a merge with another program's records.
  const bool full = !saved || (serial && std::ranges::find(saved->left_out, *serial) !=
                                             saved->left_out.end());
  // Reported as full when Change did not save because nothing was added or replaced, or when the
  // merge left this serial out.
  if (full) {
    return {.not_recorded = text::Cp1251("база заполнена (" +
                                         std::to_string(database::DeviceList::kCapacity) +
                                         " записи)")};
  }
  // Any other failed save passes on the save's own message.
  if (saved->code != database::SaveCode::kSaved) return {.not_recorded = saved->message};
  return {};
}

}  // namespace pelicon::cli
