#pragma once
// FTDI devices through libftdi1 and libusb-1.0, for systems without the vendor's library. No
// kernel serial driver is involved.

#include <memory>

#include "device/ftdi.h"

namespace pelicon::drivers {

// Nothing when libusb cannot start (no USB support at all).
std::unique_ptr<device::FtdiBus> MakeLibFtdiBus();

// What a failed ftdi_usb_open_dev (a negative result) means to the user, by libftdi's results: an
// open refused by the system (-4), a claim of the interface that failed (-5: the kernel's serial
// driver holds it and may not be detached) and the permissions libftdi itself reports as
// inappropriate (-8) get the hint about access to the device; every other failure (configuration,
// reset, baud rate, descriptors) is a device that could not be opened.
device::FtStatus LibFtdiOpenStatus(int result);

}  // namespace pelicon::drivers
