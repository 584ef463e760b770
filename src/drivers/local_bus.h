#pragma once
// Simulated trackers running as processes of their own (pelicon-tracker-sim), found through their
// endpoints in the per-user simulators' folder. Starting a simulator plugs a tracker in, ending it
// pulls it out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/ftdi.h"

namespace pelicon::drivers {

// How long past its own time-out a call waits for a simulator before taking it for gone.
inline constexpr std::uint32_t kSimulatorGraceMs = 2000;

// Lists the simulators that answer on their endpoints, sorted by serial string, as of the last
// DeviceCount (the other calls use that listing, as with real hardware). An endpoint left behind by
// a simulator that is no longer running is not listed. A port forwards every call to its simulator;
// once the simulator is gone every call but Close fails with kFtIoError.
class LocalBus final : public device::FtdiBus {
 public:
  // The simulators' folder of this user (see endpoint::SimulatorFolder).
  LocalBus();
  explicit LocalBus(std::string folder);

  device::FtStatus DeviceCount(std::uint32_t* count) override;
  device::FtStatus Description(std::uint32_t index, std::string* description) override;
  device::FtStatus SerialNumber(std::uint32_t index, std::string* serial) override;
  device::FtStatus Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) override;
  std::string DriverName(std::uint32_t) override { return "simulated"; }

  const std::string& folder() const { return folder_; }

 private:
  struct Endpoint {
    std::string path;
    std::string serial;
    std::string description;
  };

  std::string folder_;
  std::vector<Endpoint> endpoints_;
};

}  // namespace pelicon::drivers
