#pragma once
// Tells when an FTDI device is attached or removed, from libusb's hot-plug events. The callback runs
// on the watcher's own thread: it should only post a message to the window.

#include <functional>
#include <memory>

namespace pelicon::drivers {

class UsbHotplugWatcher {
 public:
  virtual ~UsbHotplugWatcher() = default;
};

// Nothing when the system offers no hot-plug events.
std::unique_ptr<UsbHotplugWatcher> WatchUsbHotplug(std::function<void()> on_change);

}  // namespace pelicon::drivers
