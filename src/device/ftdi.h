#pragma once
// The USB side of the program, shaped like the vendor's driver calls that the program makes:
// a bus that enumerates FTDI devices and opens one, and a port that configures, purges, writes,
// reads with a time-out, resets and closes it. Real drivers and the simulated tracker implement it.

#include <cstdint>
#include <memory>
#include <string>

namespace pelicon::device {

using FtStatus = std::uint32_t;

constexpr FtStatus kFtOk = 0;
constexpr FtStatus kFtInvalidHandle = 1;
constexpr FtStatus kFtDeviceNotFound = 2;
constexpr FtStatus kFtDeviceNotOpened = 3;
constexpr FtStatus kFtIoError = 4;
constexpr FtStatus kFtInvalidParameter = 6;
constexpr FtStatus kFtOtherError = 18;
// Not a vendor status: the device exists but the user may not open it (Linux permissions).
constexpr FtStatus kFtAccessDenied = 0x1000;

// Purge masks.
constexpr std::uint32_t kPurgeRx = 1;
constexpr std::uint32_t kPurgeTx = 2;

// Line settings.
constexpr std::uint8_t kBits8 = 8;
constexpr std::uint8_t kStopBits1 = 0;
constexpr std::uint8_t kParityNone = 0;
constexpr std::uint16_t kFlowNone = 0;

// The longest description or serial string a device reports (a 64-byte buffer with its NUL).
constexpr std::size_t kMaxDeviceString = 63;

class FtdiPort {
 public:
  virtual ~FtdiPort() = default;
  virtual FtStatus SetDivisor(std::uint16_t divisor) = 0;
  virtual FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) = 0;
  virtual FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                          std::uint8_t parity) = 0;
  virtual FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) = 0;
  virtual FtStatus SetLatencyTimer(std::uint8_t ms) = 0;
  virtual FtStatus Purge(std::uint32_t mask) = 0;
  virtual FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) = 0;
  // Returns when `size` bytes have arrived or the read time-out has passed; `received` tells how
  // many bytes came.
  virtual FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) = 0;
  virtual FtStatus ResetDevice() = 0;
  virtual FtStatus Close() = 0;
};

class FtdiBus {
 public:
  virtual ~FtdiBus() = default;
  virtual FtStatus DeviceCount(std::uint32_t* count) = 0;
  virtual FtStatus Description(std::uint32_t index, std::string* description) = 0;
  virtual FtStatus SerialNumber(std::uint32_t index, std::string* serial) = 0;
  virtual FtStatus Open(std::uint32_t index, std::unique_ptr<FtdiPort>* port) = 0;

  // The driver that reaches device `index`, as the user knows it: "D2XX", "libftdi1",
  // "simulated"; empty when the bus does not tell.
  virtual std::string DriverName(std::uint32_t index) {
    static_cast<void>(index);
    return {};
  }
  // Whether device `index` could be opened now: kFtOk, or why not. It is found out without
  // changing the device or keeping it; by default the device is opened and closed again at once.
  virtual FtStatus ProbeOpen(std::uint32_t index) {
    std::unique_ptr<FtdiPort> port;
    const FtStatus status = Open(index, &port);
    if (port) port->Close();
    return status;
  }
};

}  // namespace pelicon::device
