/*
 * Calls on_change whenever an FTDI device is attached or removed, from libusb hot-plug events.
 * WatchUsbHotplug makes a libusb context that the watcher owns from then on; Start registers a
 * callback for the FTDI vendor ID and runs a thread that pumps libusb events, and the callback
 * runs on that thread. The destructor stops that thread before it releases the context.
 */
#include "drivers/usb_hotplug.h"

#include <libusb.h>

#include <atomic>
#include <thread>

namespace pelicon::drivers {
namespace {

constexpr int kFtdiVendor = 0x0403;

class LibusbHotplugWatcher final : public UsbHotplugWatcher {
 public:
  LibusbHotplugWatcher(libusb_context* usb, std::function<void()> on_change)
      : usb_(usb), on_change_(std::move(on_change)) {}

  bool Start() {
    const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
    // Any product and device class of that vendor matches, and both arrival and departure call
    // on_change.
    if (libusb_hotplug_register_callback(usb_, events, LIBUSB_HOTPLUG_NO_FLAGS, kFtdiVendor,
                                         LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                                         &LibusbHotplugWatcher::Changed, this, &callback_) != 0) {
      return false;
    }
    thread_ = std::thread([this] {
      while (!stop_) {
        // The 200 ms bound lets the loop see stop_ within that time even when no event comes.
        timeval timeout{0, 200000};
        libusb_handle_events_timeout_completed(usb_, &timeout, nullptr);
      }
    });
    return true;
  }

  ~LibusbHotplugWatcher() override {
    // Set before the thread is woken, so that it leaves its loop instead of waiting again.
    stop_ = true;
    if (thread_.joinable()) {
      libusb_hotplug_deregister_callback(usb_, callback_);  // also wakes the event thread
      thread_.join();
    }
    libusb_exit(usb_);
  }

 private:
  static int LIBUSB_CALL Changed(libusb_context*, libusb_device*, libusb_hotplug_event, void* self) {
    static_cast<LibusbHotplugWatcher*>(self)->on_change_();
    return 0;  // stay registered
  }

  libusb_context* usb_;
  std::function<void()> on_change_;
  libusb_hotplug_callback_handle callback_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<UsbHotplugWatcher> WatchUsbHotplug(std::function<void()> on_change) {
  if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return nullptr;
  libusb_context* usb = nullptr;
  if (libusb_init(&usb) != 0) return nullptr;
  auto watcher = std::make_unique<LibusbHotplugWatcher>(usb, std::move(on_change));
  if (!watcher->Start()) return nullptr;  // the destructor releases the context
  return watcher;
}

}  // namespace pelicon::drivers
