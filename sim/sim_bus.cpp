/*
 * Keeps the simulated trackers in two lists: plugged_ in plug order, and pulled_out_ for those
 * whose model reports gone. Each enumeration and Open call first runs DropGone, so indices count
 * only trackers still present. The devices sit behind shared pointers, so an opened SimPort and
 * the record lookups still reach a device after it moves between lists.
 */
#include "sim/sim_bus.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "sim/sim_port.h"

namespace pelicon::sim {

// The device sits behind a shared pointer, so the returned reference stays valid when the vector
// grows or DropGone moves the pointer to pulled_out_.
TrackerModel& SimBus::Plug(TrackerSetup setup) {
  plugged_.push_back(std::make_shared<SimDevice>(std::move(setup)));
  return plugged_.back()->model;
}

// Plug does not refuse a repeated serial, so Find picks the first matching tracker still in; the
// second DropGone then moves it to pulled_out_ at once.
bool SimBus::Unplug(std::string_view serial) {
  DropGone();
  TrackerModel* model = Find(serial);
  if (model == nullptr) return false;
  model->PullOut();
  DropGone();
  return true;
}

TrackerModel* SimBus::Find(std::string_view serial) {
  for (const auto& device : plugged_) {
    if (!device->model.gone() && device->model.setup().serial == serial) return &device->model;
  }
  return nullptr;
}

// Searches plugged_ first, where a gone tracker not yet dropped still matches, then pulled_out_
// from its back, so the tracker dropped last wins.
SimDevice& SimBus::DeviceFor(std::string_view serial) {
  auto matches = [&](const std::shared_ptr<SimDevice>& d) {
    return d->model.setup().serial == serial;
  };
  if (auto it = std::find_if(plugged_.begin(), plugged_.end(), matches); it != plugged_.end()) {
    return **it;
  }
  if (auto it = std::find_if(pulled_out_.rbegin(), pulled_out_.rend(), matches);
      it != pulled_out_.rend()) {
    return **it;
  }
  throw std::out_of_range("no simulated tracker with serial " + std::string(serial));
}

PortRecord& SimBus::Record(std::string_view serial) { return DeviceFor(serial).record; }

void SimBus::SetOpenFailure(std::string_view serial, device::FtStatus status) {
  DeviceFor(serial).open_failure = status;
}

void SimBus::SetCallFailure(std::string_view serial, std::string_view call,
                            device::FtStatus status) {
  auto& failures = DeviceFor(serial).call_failures;
  // Erasing on kFtOk keeps the map to failing statuses only; the key is matched against the call
  // names SimPort passes to Enter.
  if (status == device::kFtOk) {
    failures.erase(std::string(call));
  } else {
    failures[std::string(call)] = status;
  }
}

void SimBus::DropGone() {
  // stable_partition keeps the remaining trackers in plug order and appends the gone ones in
  // theirs; the moved-from null pointers left at the end are then erased.
  auto gone = std::stable_partition(plugged_.begin(), plugged_.end(),
                                    [](const auto& d) { return !d->model.gone(); });
  std::move(gone, plugged_.end(), std::back_inserter(pulled_out_));
  plugged_.erase(gone, plugged_.end());
}

device::FtStatus SimBus::DeviceCount(std::uint32_t* count) {
  DropGone();
  *count = static_cast<std::uint32_t>(plugged_.size());
  return device::kFtOk;
}

device::FtStatus SimBus::Description(std::uint32_t index, std::string* description) {
  DropGone();
  if (index >= plugged_.size()) return device::kFtDeviceNotFound;
  *description = plugged_[index]->model.setup().description.substr(0, device::kMaxDeviceString);
  return device::kFtOk;
}

device::FtStatus SimBus::SerialNumber(std::uint32_t index, std::string* serial) {
  DropGone();
  if (index >= plugged_.size()) return device::kFtDeviceNotFound;
  *serial = plugged_[index]->model.setup().serial.substr(0, device::kMaxDeviceString);
  return device::kFtOk;
}

device::FtStatus SimBus::Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) {
  DropGone();
  if (index >= plugged_.size()) return device::kFtDeviceNotFound;
  SimDevice& device = *plugged_[index];
  device.record.calls.push_back("Open");
  // An injected open failure is answered before the already-open check. Either refusal is still
  // logged as an "Open" call and counted in refused_opens.
  device::FtStatus status = device.open_failure;
  if (status == device::kFtOk && device.record.open) status = device::kFtDeviceNotOpened;
  if (status != device::kFtOk) {
    ++device.record.refused_opens;
    return status;
  }
  ++device.record.opens;
  device.record.open = true;
  *port = std::make_unique<SimPort>(plugged_[index], clock_);
  return device::kFtOk;
}

}  // namespace pelicon::sim
