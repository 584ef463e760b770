/*
 * Keeps the tracker records as owned, fixed-width records in a vector, unique by serial number.
 * PutRecord replaces an existing serial in place or appends a new one, and every add, replace or
 * delete also puts the serial into changed_, which only ClearDeviceList and ForgetChanges empty.
 * StoreDeviceRecord is the entry from the window: it parses the serial text, blanks control
 * characters and maps PutOutcome to StoreOutcome. ValuesOf goes the other way, giving views into a
 * record's fields that stay valid only while that record lives.
 */
#include "database/device_list.h"

#include <algorithm>
#include <utility>

#include "database/record_fields.h"
#include "text/integer_text.h"

namespace pelicon::database {
namespace {

// Copies a text into a field: up to a NUL it may hold, cut to the field's width, terminated.
template <std::size_t N>
void FillField(char (&field)[N], std::string_view text) {
  // find gives npos when the text has no NUL, so the inner min falls back to the size; for Pin[5]
  // the text "12345678" gives length 4, and "12\0 34" gives 2.
  const std::size_t length = std::min(std::min(text.find('\0'), text.size()), N - 1);
  std::copy_n(text.begin(), length, field);
  // The whole tail is zeroed, so the last byte is always a terminator and the defaulted == of
  // DeviceRecord, which compares whole arrays, depends only on the text.
  std::fill(field + length, field + N, '\0');
}

// A text with every control character replaced by a blank.
std::string Blanked(const text::Cp1251String& text) {
  std::string blanked(text.bytes());
  for (char& c : blanked) {
    // The unsigned cast keeps code page 1251 letters (0x80 and up, negative as plain char) from
    // counting as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  }
  return blanked;
}

std::unique_ptr<DeviceRecord> MakeRecord(const RecordValues& values) {
  auto record = std::make_unique<DeviceRecord>();
  record->SerialNumber = values.SerialNumber;
  FillField(record->ServerPassword, values.ServerPassword);
  FillField(record->Pin, values.Pin);
  record->PeriodWrite = values.PeriodWrite;
  record->PeriodSend = values.PeriodSend;
  FillField(record->ApnName, values.ApnName);
  FillField(record->ApnUser, values.ApnUser);
  FillField(record->ApnPassword, values.ApnPassword);
  FillField(record->ServerIp, values.ServerIp);
  FillField(record->ServerPort, values.ServerPort);
  FillField(record->TelNumber, values.TelNumber);
  // The USSD code is the last value of a database line.
  const std::string_view ussd = values.UssdCode.substr(
      0, std::min(values.UssdCode.find('\0'), sizeof record->UssdCode - 1));
  FillField(record->UssdCode, ussd.substr(0, LastValueLength(ussd)));
  return record;
}

}  // namespace

// Full() stops growth at kCapacity, so after this reserve no push_back reallocates the vector.
DeviceList::DeviceList() { records_.reserve(kCapacity); }

DeviceList::~DeviceList() = default;

std::int32_t DeviceList::FindRecord(std::int32_t serial) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->SerialNumber == serial) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// A replacement keeps its position, so the list stays in order of first store; Full is checked
// only for a new serial, so a full list still accepts replacements.
PutOutcome DeviceList::PutRecord(const RecordValues& values) {
  const std::int32_t index = FindRecord(values.SerialNumber);
  if (index >= 0) {
    records_[static_cast<std::size_t>(index)] = MakeRecord(values);
    changed_.insert(values.SerialNumber);
    return PutOutcome::kReplaced;
  }
  if (Full()) return PutOutcome::kRefusedFull;
  records_.push_back(MakeRecord(values));
  changed_.insert(values.SerialNumber);
  return PutOutcome::kAdded;
}

bool DeviceList::DeleteRecordAt(std::int32_t index) {
  if (index < 0 || static_cast<std::uint32_t>(index) >= Count()) return false;
  // The serial is taken before erase destroys the record; every later record then moves down one
  // position.
  changed_.insert(records_[static_cast<std::size_t>(index)]->SerialNumber);
  records_.erase(records_.begin() + index);
  return true;
}

void DeviceList::ClearDeviceList() {
  records_.clear();
  // Clearing changed_ as well discards unsaved changes along with the records.
  changed_.clear();
}

// The returned texts are views into the record's arrays and must not outlive it.
RecordValues ValuesOf(const DeviceRecord& record) {
  return {.SerialNumber = record.SerialNumber,
          .ServerPassword = FieldText(record.ServerPassword),
          .Pin = FieldText(record.Pin),
          .PeriodWrite = record.PeriodWrite,
          .PeriodSend = record.PeriodSend,
          .ApnName = FieldText(record.ApnName),
          .ApnUser = FieldText(record.ApnUser),
          .ApnPassword = FieldText(record.ApnPassword),
          .ServerIp = FieldText(record.ServerIp),
          .ServerPort = FieldText(record.ServerPort),
          .TelNumber = FieldText(record.TelNumber),
          .UssdCode = FieldText(record.UssdCode)};
}

StoreResult StoreDeviceRecord(
    DeviceList& list, const text::Cp1251String& serial_text, const text::Cp1251String& Pin,
    const text::Cp1251String& ServerPassword, std::int32_t PeriodWrite, std::int32_t PeriodSend,
    const text::Cp1251String& ApnName, const text::Cp1251String& ApnUser,
    const text::Cp1251String& ApnPassword, const text::Cp1251String& ServerIp,
    const text::Cp1251String& ServerPort, const text::Cp1251String& TelNumber,
    const text::Cp1251String& UssdCode) {
  const std::optional<std::int32_t> serial = text::ParseInteger(serial_text.view());
  // The failed text is returned as given, for the report.
  if (!serial) return {StoreOutcome::kNotAnInteger, serial_text};
  // RecordValues holds only string_views, so the blanked copies live in these locals until
  // PutRecord has copied them into the record.
  const std::string password = Blanked(ServerPassword), pin = Blanked(Pin), apn = Blanked(ApnName),
                    apn_user = Blanked(ApnUser), apn_password = Blanked(ApnPassword),
                    ip = Blanked(ServerIp), port = Blanked(ServerPort),
                    telephone = Blanked(TelNumber), ussd = Blanked(UssdCode);
  const PutOutcome put = list.PutRecord({
      .SerialNumber = *serial,
      .ServerPassword = password,
      .Pin = pin,
      .PeriodWrite = PeriodWrite,
      .PeriodSend = PeriodSend,
      .ApnName = apn,
      .ApnUser = apn_user,
      .ApnPassword = apn_password,
      .ServerIp = ip,
      .ServerPort = port,
      .TelNumber = telephone,
      .UssdCode = ussd,
  });
  switch (put) {
    case PutOutcome::kAdded:
      return {StoreOutcome::kAdded, {}};
    case PutOutcome::kReplaced:
      return {StoreOutcome::kReplaced, {}};
    // A full list falls through to the return below the switch.
    case PutOutcome::kRefusedFull:
      break;
  }
  return {StoreOutcome::kRefusedFull, {}};
}

}  // namespace pelicon::database
