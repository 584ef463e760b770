#pragma once
// Helpers of the database tests: a temporary folder of their own, files as bytes, and records
// built from readable values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "database/device_list.h"
#include "support/temporary_folder.h"

namespace pelicon::database {

using TempFolder = test_support::TempFolder;

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The values of a typical record.
inline RecordValues SampleValues(std::int32_t serial, std::string_view password = "pass1234") {
  return {.SerialNumber = serial,
          .ServerPassword = password,
          .Pin = "1234",
          .PeriodWrite = 30,
          .PeriodSend = 300,
          .ApnName = "internet.example",
          .ApnUser = "gdata",
          .ApnPassword = "secret",
          .ServerIp = "192.168.10.20",
          .ServerPort = "20100",
          .TelNumber = "+79001234567",
          .UssdCode = "*100#"};
}

// The serial numbers of a list, in list order.
inline std::vector<std::int32_t> Serials(const DeviceList& list) {
  std::vector<std::int32_t> serials;
  for (std::uint32_t i = 0; i < list.Count(); ++i) serials.push_back(list.At(i).SerialNumber);
  return serials;
}

// Shows a record's fields by name when an expectation fails.
inline void PrintTo(const DeviceRecord& r, std::ostream* os) {
  *os << "{" << r.SerialNumber << " PASSWORD=" << FieldText(r.ServerPassword)
      << " PIN=" << FieldText(r.Pin) << " PERIODWR=" << r.PeriodWrite
      << " PERIODSEND=" << r.PeriodSend << " APNAPN=" << FieldText(r.ApnName)
      << " APNUSR=" << FieldText(r.ApnUser) << " APNPWD=" << FieldText(r.ApnPassword)
      << " IP=" << FieldText(r.ServerIp) << " PORT=" << FieldText(r.ServerPort)
      << " TELNUM=" << FieldText(r.TelNumber) << " USSD=" << FieldText(r.UssdCode) << "}";
}

}  // namespace pelicon::database
