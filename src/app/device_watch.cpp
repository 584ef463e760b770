/*
 * Gathers the watchers this build includes into one owned object, each given the same callback, so
 * that destroying the object drops them all.
 */
#include "app/device_watch.h"

#ifdef PELICON_HAVE_LIBFTDI
#include "drivers/usb_hotplug.h"
#endif
#ifdef PELICON_HAVE_LOCAL_BUS
#include "drivers/endpoint_watcher.h"
#endif

namespace pelicon::app {
namespace {

class Watchers final : public DeviceWatch {
 public:
#ifdef PELICON_HAVE_LIBFTDI
  std::unique_ptr<drivers::UsbHotplugWatcher> usb;
#endif
#ifdef PELICON_HAVE_LOCAL_BUS
  std::unique_ptr<drivers::EndpointWatcher> simulators;
#endif
};

}  // namespace

std::unique_ptr<DeviceWatch> WatchDeviceChanges(std::function<void()> on_change) {
  auto watchers = std::make_unique<Watchers>();
#ifdef PELICON_HAVE_LIBFTDI
  watchers->usb = drivers::WatchUsbHotplug(on_change);
#endif
#ifdef PELICON_HAVE_LOCAL_BUS
  watchers->simulators = drivers::WatchSimulatorFolder(on_change);
#endif
  (void)on_change;
  return watchers;
}

}  // namespace pelicon::app
