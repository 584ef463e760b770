#pragma once

#include "device/ftdi.h"

namespace pelicon::sim {

class SimBus final : public device::FtdiBus {
 public:
  device::FtStatus DeviceCount(std::uint32_t* count) override {
    *count = 0;
    return device::kFtOk;
  }
  device::FtStatus Description(std::uint32_t, std::string*) override { return device::kFtDeviceNotFound; }
  device::FtStatus SerialNumber(std::uint32_t, std::string*) override { return device::kFtDeviceNotFound; }
  device::FtStatus Open(std::uint32_t, std::unique_ptr<device::FtdiPort>*) override {
    return device::kFtDeviceNotFound;
  }
};

}  // namespace pelicon::sim
