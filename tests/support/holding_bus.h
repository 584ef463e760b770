#pragma once
// A bus in front of another (the simulated trackers) whose ports hold the reply to one command: the
// read that follows that command waits at a gate (gate.h) until the test lets it through, as a read
// of a real tracker waits on the wire. The operation is then in the middle of an exchange.

#include <memory>
#include <string>
#include <utility>

#include "support/forwarding_bus.h"
#include "support/gate.h"

namespace pelicon::test_support {

class HoldingBus final : public ForwardingBus {
 public:
  using ForwardingBus::ForwardingBus;

  // The read after every command that begins with `command` waits at `gate`. Set it while no
  // operation runs.
  void HoldReplyTo(std::string command) { held_ = std::move(command); }
  Gate gate;

 protected:
  std::unique_ptr<device::FtdiPort> Wrap(std::unique_ptr<device::FtdiPort> port) override {
    return std::make_unique<Port>(std::move(port), *this);
  }

 private:
  class Port final : public ForwardingPort {
   public:
    Port(std::unique_ptr<device::FtdiPort> port, HoldingBus& bus)
        : ForwardingPort(std::move(port)), bus_(bus) {}
    device::FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
      last_command_.assign(static_cast<const char*>(data), size);
      return ForwardingPort::Write(data, size, written);
    }
    device::FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
      if (!bus_.held_.empty() && last_command_.rfind(bus_.held_, 0) == 0) bus_.gate.Wait();
      return ForwardingPort::Read(buffer, size, received);
    }

   private:
    HoldingBus& bus_;
    std::string last_command_;
  };

  std::string held_;
};

}  // namespace pelicon::test_support
