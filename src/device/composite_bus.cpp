/*
 * Presents several owned buses as one, numbering their devices one after another. DeviceCount
 * stores each bus's count in counts_, and every index call maps a combined index to a bus and its
 * local index through those counts.
 */
#include "device/composite_bus.h"

namespace pelicon::device {

FtStatus CompositeBus::DeviceCount(std::uint32_t* count) {
  *count = 0;
  counts_.assign(owned_.size(), 0);
  // With no buses, a count of 0 is a success; otherwise one bus that answers is enough, and a
  // failing bus counts as 0 devices.
  bool any_answered = owned_.empty();
  for (std::size_t i = 0; i < owned_.size(); ++i) {
    std::uint32_t n = 0;
    if (owned_[i]->DeviceCount(&n) == kFtOk) {
      counts_[i] = n;
      *count += n;
      any_answered = true;
    }
  }
  return any_answered ? kFtOk : kFtOtherError;
}

FtdiBus* CompositeBus::Locate(std::uint32_t index, std::uint32_t* local) {
  // Counts are taken here only when counts_ does not match owned_ in size, as before the first
  // DeviceCount; otherwise the last enumeration stands.
  if (counts_.size() != owned_.size()) {
    std::uint32_t total = 0;
    DeviceCount(&total);
  }
  for (std::size_t i = 0; i < owned_.size(); ++i) {
    if (index < counts_[i]) {
      *local = index;
      return owned_[i].get();
    }
    // With counts 2 and 3, index 3 skips the first bus and becomes local index 1 on the second.
    index -= counts_[i];
  }
  // An index past the total finds no bus, so callers return kFtDeviceNotFound or an empty driver
  // name.
  return nullptr;
}

FtStatus CompositeBus::Description(std::uint32_t index, std::string* description) {
  std::uint32_t local = 0;
  FtdiBus* bus = Locate(index, &local);
  return bus ? bus->Description(local, description) : kFtDeviceNotFound;
}

FtStatus CompositeBus::SerialNumber(std::uint32_t index, std::string* serial) {
  std::uint32_t local = 0;
  FtdiBus* bus = Locate(index, &local);
  return bus ? bus->SerialNumber(local, serial) : kFtDeviceNotFound;
}

FtStatus CompositeBus::Open(std::uint32_t index, std::unique_ptr<FtdiPort>* port) {
  std::uint32_t local = 0;
  FtdiBus* bus = Locate(index, &local);
  return bus ? bus->Open(local, port) : kFtDeviceNotFound;
}

std::string CompositeBus::DriverName(std::uint32_t index) {
  std::uint32_t local = 0;
  FtdiBus* bus = Locate(index, &local);
  return bus ? bus->DriverName(local) : std::string();
}

FtStatus CompositeBus::ProbeOpen(std::uint32_t index) {
  std::uint32_t local = 0;
  FtdiBus* bus = Locate(index, &local);
  return bus ? bus->ProbeOpen(local) : kFtDeviceNotFound;
}

}  // namespace pelicon::device
