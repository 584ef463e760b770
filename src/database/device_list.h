#pragma once
// The configured trackers in memory: at most 1024 records, unique by serial number, kept in the
// order in which each serial number was first stored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/device_record.h"
#include "text/cp1251.h"

namespace pelicon::database {

// What storing a record did.
enum class PutOutcome {
  kAdded,        // a new serial number, appended at the end
  kReplaced,     // the serial number was present; its record was replaced in place
  kRefusedFull,  // a new serial number while the list holds 1024 records; nothing changed
};

class DeviceList {
 public:
  static constexpr std::uint32_t kCapacity = 1024;

  DeviceList();
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  DeviceList(DeviceList&&) = default;
  DeviceList& operator=(DeviceList&&) = default;
  ~DeviceList();

  std::uint32_t Count() const { return static_cast<std::uint32_t>(records_.size()); }
  bool Full() const { return Count() == kCapacity; }
  // The record at a position, 0 to Count() - 1.
  const DeviceRecord& At(std::uint32_t index) const { return *records_.at(index); }

  // Position of the record with this serial number, or -1.
  std::int32_t FindRecord(std::int32_t serial) const;

  // Adds a record for a new serial number, or replaces the record that has it. Every text is cut
  // to its field's width and otherwise kept as it is. The USSD code, the last value of a database
  // line, also loses a closing run of ";", blanks and tabs that holds a ";", which would read back
  // as the end of the line.
  PutOutcome PutRecord(const RecordValues& values);

  // Removes the record at a position; a position outside 0 to Count() - 1 does nothing and gives
  // false.
  bool DeleteRecordAt(std::int32_t index);

  // Releases every record, and with them every change not yet in a file.
  void ClearDeviceList();

  // The serial numbers whose record was added, replaced or deleted since the list was last read
  // from or written to a file: changes that are in no file yet.
  const std::set<std::int32_t>& ChangedSerials() const { return changed_; }
  bool HasUnsavedChanges() const { return !changed_.empty(); }
  // The list is what its file holds now.
  void ForgetChanges() { changed_.clear(); }

 private:
  std::vector<std::unique_ptr<DeviceRecord>> records_;
  std::set<std::int32_t> changed_;
};

// The values of a record, to store it in another list.
RecordValues ValuesOf(const DeviceRecord& record);

// What StoreDeviceRecord did.
enum class StoreOutcome {
  kAdded,
  kReplaced,
  kRefusedFull,
  kNotAnInteger,  // the serial number text is not a decimal integer; nothing was stored
};

struct StoreResult {
  StoreOutcome outcome;
  text::Cp1251String serial_text;  // the text as given, for the report of a failed conversion
};

// Records the settings written to a tracker. The serial number comes as the text shown for it
// (leading zeros allowed) and must be a decimal integer; the periods are already numbers. Control
// characters in the texts (tab, CR, LF, NUL and the others) become blanks, so that the record is
// written as one database line and reads back as it is held.
[[nodiscard]] StoreResult StoreDeviceRecord(
    DeviceList& list, const text::Cp1251String& serial_text, const text::Cp1251String& Pin,
    const text::Cp1251String& ServerPassword, std::int32_t PeriodWrite, std::int32_t PeriodSend,
    const text::Cp1251String& ApnName, const text::Cp1251String& ApnUser,
    const text::Cp1251String& ApnPassword, const text::Cp1251String& ServerIp,
    const text::Cp1251String& ServerPort, const text::Cp1251String& TelNumber,
    const text::Cp1251String& UssdCode);

}  // namespace pelicon::database
