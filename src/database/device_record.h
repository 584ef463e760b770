#pragma once
// One configured tracker as the database keeps it: its serial number and the settings that were
// written to it. Texts are code page 1251 bytes in fixed-width, zero-terminated arrays; an array's
// size includes the terminator, so a field holds at most size - 1 characters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelicon::database {

struct DeviceRecord {
  std::int32_t SerialNumber = 0;
  char ServerPassword[9] = {};
  char Pin[5] = {};
  std::int32_t PeriodWrite = 0;
  std::int32_t PeriodSend = 0;
  char ApnName[41] = {};
  char ApnUser[31] = {};
  char ApnPassword[31] = {};
  char ServerIp[21] = {};
  char ServerPort[7] = {};
  char TelNumber[21] = {};
  char UssdCode[11] = {};

  bool operator==(const DeviceRecord&) const = default;
};

// The text held by a field, up to its terminator.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  const void* end = std::memchr(field, '\0', N);
  return std::string_view(field, end ? static_cast<const char*>(end) - field : N);
}

// The values a record is made from, before they are fitted into the record's fields. Texts may be
// of any length and hold any bytes.
struct RecordValues {
  std::int32_t SerialNumber = 0;
  std::string_view ServerPassword = {};
  std::string_view Pin = {};
  std::int32_t PeriodWrite = 0;
  std::int32_t PeriodSend = 0;
  std::string_view ApnName = {};
  std::string_view ApnUser = {};
  std::string_view ApnPassword = {};
  std::string_view ServerIp = {};
  std::string_view ServerPort = {};
  std::string_view TelNumber = {};
  std::string_view UssdCode = {};
};

}  // namespace pelicon::database
