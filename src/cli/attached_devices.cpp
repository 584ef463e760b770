/*
 * Asks the FTDI bus for each device's driver, description and serial string, and gives it a
 * verdict: tracker, or the first reason it is not one. From that list it picks the one tracker a
 * command works on, or reports on standard error why none could be picked. A device the bus cannot
 * describe is kept in the list with a verdict saying so; it does not stop the listing.
 */
#include "cli/attached_devices.h"

#include "cli/output.h"
#include "device/detection.h"

namespace pelicon::cli {

std::vector<AttachedDevice> ListAttached(device::FtdiBus& bus, bool probe) {
  std::vector<AttachedDevice> devices;
  std::uint32_t count = 0;
  // A bus that cannot count its devices yields an empty list, the same as having none attached.
  if (bus.DeviceCount(&count) != device::kFtOk) return devices;
  for (std::uint32_t i = 0; i < count; ++i) {
    AttachedDevice device;
    device.index = i;
    device.driver = bus.DriverName(i);
    const bool described = bus.Description(i, &device.description) == device::kFtOk;
    const bool serial_read = bus.SerialNumber(i, &device.serial_string) == device::kFtOk;
    const std::int32_t serial = serial_read ? device::SerialFromString(device.serial_string) : 0;
    // The checks run in this order, so a device gets the first reason it fails. Only a device that
    // passes all of them keeps the default kTracker verdict and gets a nonzero serial.
    if (!described) {
      device.verdict = Verdict::kDescriptionUnread;
    } else if (!device::IsTrackerDescription(device.description)) {
      device.verdict = Verdict::kNotTrackerDescription;
    } else if (!serial_read) {
      device.verdict = Verdict::kSerialUnread;
    } else if (!device::IsTrackerSerial(serial)) {
      device.verdict = Verdict::kSerialOutOfRange;
    } else {
      device.serial = serial;
    }
    if (probe) device.opens = bus.ProbeOpen(i);
    devices.push_back(std::move(device));
  }
  return devices;
}

ChosenTracker ChooseTracker(const std::vector<AttachedDevice>& devices,
                            std::optional<std::int32_t> serial, const Environment& env) {
  std::vector<const AttachedDevice*> trackers;
  for (const AttachedDevice& device : devices) {
    if (device.verdict != Verdict::kTracker) continue;
    if (serial && device.serial != *serial) continue;
    trackers.push_back(&device);
  }
  // With a serial given, only trackers of that number are candidates; without one, every tracker
  // is. Exactly one candidate is needed.
  if (trackers.size() == 1) return {.tracker = trackers.front()};
  if (trackers.empty()) {
    env.Error(serial ? env.tr(Msg::kTrackerNotAttached, {SerialText(*serial)})
                     : env.tr(Msg::kNoTracker));
    return {.failure = ExitCode::kNoTracker};
  }
  // Two devices with one serial number are one choice too many as well.
  std::string serials;
  for (const AttachedDevice* tracker : trackers) {
    if (!serials.empty()) serials += ", ";
    serials += SerialText(tracker->serial);
  }
  env.Error(env.tr(Msg::kSeveralTrackers, {serials}));
  // Several candidates end with kBadInput, which differs from the kNoTracker exit code used when
  // there are none.
  return {.failure = ExitCode::kBadInput};
}

}  // namespace pelicon::cli
