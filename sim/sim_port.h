#pragma once
// The USB port of a simulated tracker inside the test process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/clock.h"
#include "device/ftdi.h"
#include "sim/sim_device.h"

namespace pelicon::sim {

// The read time-out of a freshly opened port.
inline constexpr std::uint32_t kDefaultReadTimeoutMs = 500;

// An open handle on a simulated tracker. A read that gets fewer bytes than asked has waited for
// the read time-out: the clock, when there is one, is advanced by it (never slept on). Once the
// tracker is pulled out every call but Close fails with kFtIoError; after Close every call fails
// with kFtInvalidHandle. A port dropped without Close keeps the tracker open, as a leaked handle
// does.
class SimPort final : public device::FtdiPort {
 public:
  SimPort(std::shared_ptr<SimDevice> device, device::VirtualClock* clock);

  device::FtStatus SetDivisor(std::uint16_t divisor) override;
  device::FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override;
  device::FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                          std::uint8_t parity) override;
  device::FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
  device::FtStatus SetLatencyTimer(std::uint8_t ms) override;
  device::FtStatus Purge(std::uint32_t mask) override;
  device::FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  device::FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override;
  device::FtStatus ResetDevice() override;
  device::FtStatus Close() override;

 private:
  // Records the call and tells whether it may go ahead (kFtOk) or how it fails.
  device::FtStatus Enter(std::string_view name, const std::string& arguments);

  std::shared_ptr<SimDevice> device_;
  device::VirtualClock* clock_;
  bool open_ = true;
  std::uint32_t read_timeout_ms_ = kDefaultReadTimeoutMs;
};

}  // namespace pelicon::sim
