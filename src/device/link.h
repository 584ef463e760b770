#pragma once
// The USB serial link to the tracker: open and configure, purge, send the command text, read a reply
// of a known length, close. It knows nothing of the protocol.

#include <cstdint>
#include <memory>
#include <string>

#include "device/ftdi.h"

namespace pelicon::device {

// Line settings of the tracker: 3,000,000 / 3 = 1,000,000 baud, 8N1, no flow control.
constexpr std::uint16_t kBaudDivisor = 3;
constexpr std::uint32_t kReadTimeoutMs = 500;
constexpr std::uint32_t kWriteTimeoutMs = 500;
constexpr std::uint8_t kLatencyMs = 1;

class Link {
 public:
  explicit Link(FtdiBus& bus) : bus_(bus) {}
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  ~Link() { CloseLink(); }

  // The device OpenLink opens: the one whose serial string is `serial` (found again on the bus at
  // every open), or the first device when `serial` is empty.
  void SetTarget(std::string serial) { target_serial_ = std::move(serial); }
  const std::string& Target() const { return target_serial_; }

  // Opens and configures the device; on a configuration failure resets and closes it.
  bool OpenLink();
  FtStatus PurgeLink();
  // Writes CommandText as it stands, without any terminator.
  FtStatus SendCommand();
  // Reads up to `n` bytes within the read time-out; BytesTransferred tells how many came.
  FtStatus ReadReply(void* buffer, std::uint32_t n);
  // Resets and closes the device; does nothing when the link is closed.
  void CloseLink();

  bool IsOpen() const { return DeviceHandle != nullptr; }
  // Why the last OpenLink failed (kFtOk after a successful one).
  FtStatus LastOpenStatus() const { return last_open_status_; }

  std::unique_ptr<FtdiPort> DeviceHandle;
  std::uint32_t BytesTransferred = 0;
  std::string CommandText;  // code page 1251 bytes, may hold any byte including NUL

 private:
  FtStatus FindTarget(std::uint32_t* index);

  FtdiBus& bus_;
  std::string target_serial_;
  FtStatus last_open_status_ = kFtOk;
};

}  // namespace pelicon::device
