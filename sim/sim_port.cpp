/*
 * Gives one opened simulated tracker the port interface. Every call but Close passes through
 * Enter, which logs the call with its arguments in the device's shared record and decides its
 * status. Only on kFtOk do the setters copy their values into the record, Write hand bytes to the
 * model and Read take the model's reply. Read also advances the virtual clock on a short read and
 * pulls out a leaving tracker once its last byte is taken.
 */
#include "sim/sim_port.h"

#include <cstring>
#include <initializer_list>

namespace pelicon::sim {
namespace {

// Args({5, 0}) gives "(5,0)": the comma goes in only once the text holds more than "(", and an
// empty list gives "()".
std::string Args(std::initializer_list<std::uint32_t> values) {
  std::string text = "(";
  for (std::uint32_t value : values) {
    if (text.size() > 1) text += ',';
    text += std::to_string(value);
  }
  return text + ")";
}

}  // namespace

SimPort::SimPort(std::shared_ptr<SimDevice> device, device::VirtualClock* clock)
    : device_(std::move(device)), clock_(clock) {}

device::FtStatus SimPort::Enter(std::string_view name, const std::string& arguments) {
  PortRecord& record = device_->record;
  // The call is logged before any check, so refused and failing calls show up too.
  record.calls.push_back(std::string(name) + arguments);
  if (!open_) {
    ++record.calls_after_close;
    return device::kFtInvalidHandle;
  }
  TrackerModel& model = device_->model;
  // A tracker that answered its last command is gone as soon as the host turns to anything else.
  if (model.leaving() && name != "Read") model.PullOut();
  if (model.gone()) return device::kFtIoError;
  // Injected failures match the call name alone, whatever its arguments.
  const auto failure = device_->call_failures.find(name);
  return failure == device_->call_failures.end() ? device::kFtOk : failure->second;
}

device::FtStatus SimPort::SetDivisor(std::uint16_t divisor) {
  const device::FtStatus status = Enter("SetDivisor", Args({divisor}));
  if (status == device::kFtOk) device_->record.divisor = divisor;
  return status;
}

device::FtStatus SimPort::SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) {
  const device::FtStatus status = Enter("SetTimeouts", Args({read_ms, write_ms}));
  if (status != device::kFtOk) return status;
  // The read time-out is kept per port for Read's clock advance, as well as in the record that
  // every port of the tracker shares.
  read_timeout_ms_ = read_ms;
  device_->record.read_timeout_ms = read_ms;
  device_->record.write_timeout_ms = write_ms;
  return status;
}

device::FtStatus SimPort::SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                                 std::uint8_t parity) {
  const device::FtStatus status = Enter("SetDataCharacteristics", Args({bits, stop_bits, parity}));
  if (status != device::kFtOk) return status;
  device_->record.data_bits = bits;
  device_->record.stop_bits = stop_bits;
  device_->record.parity = parity;
  return status;
}

device::FtStatus SimPort::SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
  const device::FtStatus status = Enter("SetFlowControl", Args({flow, xon, xoff}));
  if (status != device::kFtOk) return status;
  device_->record.flow_control = flow;
  device_->record.xon = xon;
  device_->record.xoff = xoff;
  return status;
}

device::FtStatus SimPort::SetLatencyTimer(std::uint8_t ms) {
  const device::FtStatus status = Enter("SetLatencyTimer", Args({ms}));
  if (status == device::kFtOk) device_->record.latency_ms = ms;
  return status;
}

device::FtStatus SimPort::Purge(std::uint32_t mask) {
  const device::FtStatus status = Enter("Purge", Args({mask}));
  if (status != device::kFtOk) return status;
  // The mask is checked only after Enter, so an invalid mask is still logged and an injected
  // failure is answered first.
  if ((mask & ~(device::kPurgeRx | device::kPurgeTx)) != 0) return device::kFtInvalidParameter;
  device_->model.Purge((mask & device::kPurgeRx) != 0, (mask & device::kPurgeTx) != 0);
  return status;
}

device::FtStatus SimPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  *written = 0;
  const device::FtStatus status = Enter("Write", Args({size}));
  if (status != device::kFtOk) return status;
  device_->model.Receive(std::string_view(static_cast<const char*>(data), size));
  *written = size;
  return status;
}

device::FtStatus SimPort::Read(void* buffer, std::uint32_t size, std::uint32_t* received) {
  *received = 0;
  const device::FtStatus status = Enter("Read", Args({size}));
  if (status != device::kFtOk) return status;
  TrackerModel& model = device_->model;
  const std::string bytes = model.Send(size);
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  *received = static_cast<std::uint32_t>(bytes.size());
  // Asking for 10 bytes with 6 queued returns 6 and, with the default time-out, moves the clock
  // 500 ms.
  if (bytes.size() < size && clock_ != nullptr) clock_->Advance(read_timeout_ms_);
  // Once the leaving tracker's queue is empty it is pulled out, so the next call fails with
  // kFtIoError.
  if (model.leaving() && model.queued() == 0) model.PullOut();
  return status;
}

device::FtStatus SimPort::ResetDevice() {
  // An empty argument text logs this call as "ResetDevice" without parentheses.
  const device::FtStatus status = Enter("ResetDevice", "");
  if (status != device::kFtOk) return status;
  ++device_->record.resets;
  device_->model.Purge(true, true);
  return status;
}

// Close bypasses Enter, so neither an injected failure nor a pulled-out tracker stops it. Only a
// second Close fails, and it is counted as a call after close.
device::FtStatus SimPort::Close() {
  PortRecord& record = device_->record;
  record.calls.push_back("Close");
  if (!open_) {
    ++record.calls_after_close;
    return device::kFtInvalidHandle;
  }
  open_ = false;
  ++record.closes;
  record.open = false;
  return device::kFtOk;
}

}  // namespace pelicon::sim
