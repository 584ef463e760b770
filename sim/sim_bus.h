#pragma once
// A USB bus of simulated trackers inside the test process: plug trackers in and pull them out,
// and see what the program did with their ports.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock.h"
#include "device/ftdi.h"
#include "sim/port_record.h"
#include "sim/sim_device.h"
#include "sim/tracker_model.h"

namespace pelicon::sim {

// Lists the plugged trackers in the order they were plugged in. Opening a tracker that another
// port holds fails with kFtDeviceNotOpened, as with real hardware.
class SimBus final : public device::FtdiBus {
 public:
  // The clock, when given, is only advanced, by the reads that wait for their time-out.
  explicit SimBus(device::VirtualClock* clock = nullptr) : clock_(clock) {}
  void set_clock(device::VirtualClock* clock) { clock_ = clock; }

  // Plugs a tracker in. The model lives as long as the bus, also after it is pulled out.
  TrackerModel& Plug(TrackerSetup setup = {});
  // Pulls out the first plugged tracker with this serial string; false when there is none. Its
  // open port, if any, fails from then on.
  bool Unplug(std::string_view serial);
  // The plugged tracker with this serial string, or null.
  TrackerModel* Find(std::string_view serial);

  // The calls made on the ports of the tracker with this serial string (plugged or, failing
  // that, the one pulled out last). Throws std::out_of_range for a serial never plugged.
  PortRecord& Record(std::string_view serial);
  // Open of this tracker answers `status` (kFtOk again to let it open).
  void SetOpenFailure(std::string_view serial, device::FtStatus status);
  // The port call `call` ("SetDivisor", "Purge", "Read" ...) of this tracker answers `status`
  // (kFtOk to let it through again). Close always closes.
  void SetCallFailure(std::string_view serial, std::string_view call, device::FtStatus status);

  device::FtStatus DeviceCount(std::uint32_t* count) override;
  device::FtStatus Description(std::uint32_t index, std::string* description) override;
  device::FtStatus SerialNumber(std::uint32_t index, std::string* serial) override;
  device::FtStatus Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) override;
  std::string DriverName(std::uint32_t) override { return "simulated"; }

 private:
  // Moves the trackers that have been pulled out off the list.
  void DropGone();
  SimDevice& DeviceFor(std::string_view serial);

  device::VirtualClock* clock_;
  std::vector<std::shared_ptr<SimDevice>> plugged_;
  std::vector<std::shared_ptr<SimDevice>> pulled_out_;
};

}  // namespace pelicon::sim
