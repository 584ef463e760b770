/*
 * Builds one composite bus: the D2XX library when it loads, otherwise libftdi when it is built in
 * and can be made; then the local bus, when built in, is added after it.
 */
#include "drivers/system_bus.h"

#include "drivers/d2xx_bus.h"
#ifdef PELICON_HAVE_LIBFTDI
#include "drivers/libftdi_bus.h"
#endif
#ifdef PELICON_HAVE_LOCAL_BUS
#include "drivers/local_bus.h"
#endif

namespace pelicon::drivers {

std::unique_ptr<device::CompositeBus> MakeSystemBus() {
  auto bus = std::make_unique<device::CompositeBus>();
  if (auto d2xx = LoadD2xxBus(DefaultD2xxLibrary())) {
    bus->Add(std::move(d2xx));
  }
#ifdef PELICON_HAVE_LIBFTDI
  else if (auto libftdi = MakeLibFtdiBus()) {
    bus->Add(std::move(libftdi));
  }
#endif
#ifdef PELICON_HAVE_LOCAL_BUS
  bus->Add(std::make_unique<LocalBus>());
#endif
  return bus;
}

}  // namespace pelicon::drivers
