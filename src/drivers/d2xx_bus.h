#pragma once
// FTDI devices through the vendor's D2XX library, loaded at run time by its usual name
// ("FTD2XX.DLL" on Windows, "libftd2xx.so" elsewhere) from where the system keeps its libraries.

#include <filesystem>
#include <memory>

#include "device/ftdi.h"

namespace pelicon::drivers {

// The bus over the library at `library` (a name or a path); nothing when it does not load or lacks
// one of the calls the program makes.
std::unique_ptr<device::FtdiBus> LoadD2xxBus(const std::filesystem::path& library);

// The library's usual name on this system.
std::filesystem::path DefaultD2xxLibrary();

}  // namespace pelicon::drivers
