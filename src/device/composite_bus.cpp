#include "device/composite_bus.h"

namespace pelicon::device {

FtStatus CompositeBus::DeviceCount(std::uint32_t* count) {
  *count = 0;
  bool any_answered = owned_.empty();
  for (auto& bus : owned_) {
    std::uint32_t n = 0;
    if (bus->DeviceCount(&n) == kFtOk) {
      *count += n;
      any_answered = true;
    }
  }
  return any_answered ? kFtOk : kFtOtherError;
}

FtdiBus* CompositeBus::Locate(std::uint32_t index, std::uint32_t* local) {
  for (auto& bus : owned_) {
    std::uint32_t n = 0;
    if (bus->DeviceCount(&n) != kFtOk) continue;
    if (index < n) {
      *local = index;
      return bus.get();
    }
    index -= n;
  }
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

}  // namespace pelicon::device
