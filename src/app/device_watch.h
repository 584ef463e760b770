#pragma once
// Where device changes come from besides the start-up message: USB hot-plug events and the folder
// of simulated trackers. The callback runs on a watcher's own thread and should only post a message.

#include <functional>
#include <memory>

namespace pelicon::app {

class DeviceWatch {
 public:
  virtual ~DeviceWatch() = default;
};

std::unique_ptr<DeviceWatch> WatchDeviceChanges(std::function<void()> on_change);

}  // namespace pelicon::app
