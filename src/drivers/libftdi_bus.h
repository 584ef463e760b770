#pragma once
// FTDI devices through libftdi1 and libusb-1.0, for systems without the vendor's library. No
// kernel serial driver is involved.

#include <memory>

#include "device/ftdi.h"

namespace pelicon::drivers {

// Nothing when libusb cannot start (no USB support at all).
std::unique_ptr<device::FtdiBus> MakeLibFtdiBus();

}  // namespace pelicon::drivers
