#pragma once
// pelicon-cli on this system: the devices of every driver, the console, the user's language.

#include "device/clock.h"

namespace pelicon::cli {

// The whole program but for its clock, which waits the pauses of the device operations.
int Main(int argc, char** argv, device::Clock& clock);

}  // namespace pelicon::cli
