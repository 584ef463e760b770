#pragma once
// The devices the program can reach on this system, as one indexed list: the vendor's D2XX library
// when it loads, otherwise libftdi1; simulated trackers (if any run) after them.

#include <memory>

#include "device/composite_bus.h"

namespace pelicon::drivers {

std::unique_ptr<device::CompositeBus> MakeSystemBus();

}  // namespace pelicon::drivers
