#pragma once
// A bus in front of another (the simulated trackers) whose ports hold the reply to one command: the
// read that follows that command waits at a gate (gate.h) until the test lets it through, as a read
// of a real tracker waits on the wire. The operation is then in the middle of an exchange.

#include <memory>
#include <string>
#include <utility>

#include "device/ftdi.h"
#include "support/gate.h"

namespace pelicon::test_support {

class HoldingBus final : public device::FtdiBus {
 public:
  explicit HoldingBus(device::FtdiBus& bus) : bus_(bus) {}

  // The read after every command that begins with `command` waits at `gate`. Set it while no
  // operation runs.
  void HoldReplyTo(std::string command) { held_ = std::move(command); }
  Gate gate;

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
    if (opened) *port = std::make_unique<Port>(std::move(opened), *this);
    return status;
  }

 private:
  class Port final : public device::FtdiPort {
   public:
    Port(std::unique_ptr<device::FtdiPort> port, HoldingBus& bus)
        : port_(std::move(port)), bus_(bus) {}
    device::FtStatus SetDivisor(std::uint16_t divisor) override {
      return port_->SetDivisor(divisor);
    }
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
    device::FtStatus SetLatencyTimer(std::uint8_t ms) override {
      return port_->SetLatencyTimer(ms);
    }
    device::FtStatus Purge(std::uint32_t mask) override { return port_->Purge(mask); }
    device::FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
      last_command_.assign(static_cast<const char*>(data), size);
      return port_->Write(data, size, written);
    }
    device::FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
      if (!bus_.held_.empty() && last_command_.rfind(bus_.held_, 0) == 0) bus_.gate.Wait();
      return port_->Read(buffer, size, received);
    }
    device::FtStatus ResetDevice() override { return port_->ResetDevice(); }
    device::FtStatus Close() override { return port_->Close(); }

   private:
    std::unique_ptr<device::FtdiPort> port_;
    HoldingBus& bus_;
    std::string last_command_;
  };

  device::FtdiBus& bus_;
  std::string held_;
};

}  // namespace pelicon::test_support
