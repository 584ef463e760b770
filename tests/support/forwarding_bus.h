#pragma once
// A bus in front of another whose ports pass every call through to the ports of the bus behind
// it. A test or a benchmark derives from both to change what one call does (hold a reply, make a
// read take its time-out, note when the link closes) and leaves the rest as it is.

#include <memory>
#include <utility>

#include "device/ftdi.h"

namespace pelicon::test_support {

class ForwardingPort : public device::FtdiPort {
 public:
  explicit ForwardingPort(std::unique_ptr<device::FtdiPort> port) : port_(std::move(port)) {}
  device::FtStatus SetDivisor(std::uint16_t divisor) override { return port_->SetDivisor(divisor); }
  device::FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
    return port_->SetTimeouts(read_ms, write_ms);
  }
  device::FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                          std::uint8_t parity) override {
    return port_->SetDataCharacteristics(bits, stop_bits, parity);
  }
  device::FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon,
                                  std::uint8_t xoff) override {
    return port_->SetFlowControl(flow, xon, xoff);
  }
  device::FtStatus SetLatencyTimer(std::uint8_t ms) override { return port_->SetLatencyTimer(ms); }
  device::FtStatus Purge(std::uint32_t mask) override { return port_->Purge(mask); }
  device::FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    return port_->Write(data, size, written);
  }
  device::FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    return port_->Read(buffer, size, received);
  }
  device::FtStatus ResetDevice() override { return port_->ResetDevice(); }
  device::FtStatus Close() override { return port_->Close(); }

 private:
  std::unique_ptr<device::FtdiPort> port_;
};

class ForwardingBus : public device::FtdiBus {
 public:
  explicit ForwardingBus(device::FtdiBus& bus) : bus_(bus) {}
  device::FtStatus DeviceCount(std::uint32_t* count) override { return bus_.DeviceCount(count); }
  device::FtStatus Description(std::uint32_t index, std::string* description) override {
    return bus_.Description(index, description);
  }
  device::FtStatus SerialNumber(std::uint32_t index, std::string* serial) override {
    return bus_.SerialNumber(index, serial);
  }
  device::FtStatus Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) override {
    std::unique_ptr<device::FtdiPort> opened;
    const device::FtStatus status = bus_.Open(index, &opened);
    if (opened) *port = Wrap(std::move(opened));
    return status;
  }

 protected:
  // The port handed out in place of `port`, an opened port of the bus behind.
  virtual std::unique_ptr<device::FtdiPort> Wrap(std::unique_ptr<device::FtdiPort> port) = 0;

 private:
  device::FtdiBus& bus_;
};

}  // namespace pelicon::test_support
