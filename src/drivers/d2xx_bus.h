#pragma once
// FTDI devices through the vendor's D2XX library, loaded at run time by its usual name
// ("FTD2XX.DLL" on Windows, "libftd2xx.so" elsewhere) through the system loader's normal search.

#include <memory>
#include <string>

#include "device/ftdi.h"

namespace pelicon::drivers {

// The bus over the library at `library` (a name or a path); nothing when it does not load or lacks
// one of the calls the program makes.
std::unique_ptr<device::FtdiBus> LoadD2xxBus(const std::string& library);

// The library's usual name on this system.
std::string DefaultD2xxLibrary();

}  // namespace pelicon::drivers
