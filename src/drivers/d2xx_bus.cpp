/*
 * Drives FTDI devices through the D2XX library, which is loaded at run time. LoadD2xxBus resolves
 * every call named in PELICON_D2XX_FUNCTIONS into a D2xxCalls table and gives up on the first
 * missing one. D2xxBus uses the table to list and open devices, and each open yields a D2xxPort
 * that forwards every operation to the library with its handle. Both the bus and its ports share
 * ownership of the library, so it stays loaded until the last of them is destroyed.
 */
#include "drivers/d2xx_bus.h"

#include <cstdint>
#include <cstring>

#include "drivers/d2xx_api.h"
#include "drivers/shared_library.h"

namespace pelicon::drivers {
namespace {

using namespace d2xx;
using device::FtStatus;

// One function pointer per X-macro entry, all null until LoadD2xxBus fills them.
struct D2xxCalls {
#define PELICON_D2XX_MEMBER(name, type) type name = nullptr;
  PELICON_D2XX_FUNCTIONS(PELICON_D2XX_MEMBER)
#undef PELICON_D2XX_MEMBER
};

class D2xxPort final : public device::FtdiPort {
 public:
  D2xxPort(std::shared_ptr<SharedLibrary> library, const D2xxCalls& calls, Handle handle)
      : library_(std::move(library)), calls_(calls), handle_(handle) {}
  // Closing on destruction is harmless after an explicit Close, because Close clears the handle.
  ~D2xxPort() override { Close(); }

  FtStatus SetDivisor(std::uint16_t divisor) override { return calls_.FT_SetDivisor(handle_, divisor); }
  FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
    return calls_.FT_SetTimeouts(handle_, read_ms, write_ms);
  }
  FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) override {
    return calls_.FT_SetDataCharacteristics(handle_, bits, stop, parity);
  }
  FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override {
    return calls_.FT_SetFlowControl(handle_, flow, xon, xoff);
  }
  FtStatus SetLatencyTimer(std::uint8_t ms) override { return calls_.FT_SetLatencyTimer(handle_, ms); }
  FtStatus Purge(std::uint32_t mask) override { return calls_.FT_Purge(handle_, mask); }
  FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    Dword done = 0;
    // The library's write takes a non-const buffer pointer, so constness is cast away. The count
    // is passed through a Dword and then copied out.
    const FtStatus status = calls_.FT_Write(handle_, const_cast<void*>(data), size, &done);
    *written = done;
    return status;
  }
  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    Dword done = 0;
    const FtStatus status = calls_.FT_Read(handle_, buffer, size, &done);
    *received = done;
    return status;
  }
  FtStatus ResetDevice() override { return calls_.FT_ResetDevice(handle_); }
  FtStatus Close() override {
    // A second Close, including the one in the destructor, returns success without calling the
    // library.
    if (!handle_) return device::kFtOk;
    const FtStatus status = calls_.FT_Close(handle_);
    handle_ = nullptr;
    return status;
  }

 private:
  std::shared_ptr<SharedLibrary> library_;  // stays loaded while a port is open
  D2xxCalls calls_;
  Handle handle_;
};

class D2xxBus final : public device::FtdiBus {
 public:
  D2xxBus(std::shared_ptr<SharedLibrary> library, const D2xxCalls& calls)
      : library_(std::move(library)), calls_(calls) {}

  FtStatus DeviceCount(std::uint32_t* count) override {
    Dword n = 0;
    const FtStatus status = calls_.FT_ListDevices(&n, nullptr, kListNumberOnly);
    *count = status == kOk ? n : 0;
    return status;
  }
  FtStatus Description(std::uint32_t index, std::string* description) override {
    return ListString(index, kOpenByDescription, description);
  }
  FtStatus SerialNumber(std::uint32_t index, std::string* serial) override {
    return ListString(index, kOpenBySerialNumber, serial);
  }
  FtStatus Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) override {
    Handle handle = nullptr;
    // Fails without touching `port` when the library refuses the open.
    const FtStatus status = calls_.FT_Open(static_cast<int>(index), &handle);
    if (status != kOk) return status;
    *port = std::make_unique<D2xxPort>(library_, calls_, handle);
    return kOk;
  }
  std::string DriverName(std::uint32_t) override { return "D2XX"; }

 private:
  FtStatus ListString(std::uint32_t index, Dword which, std::string* out) {
    char buffer[kListStringSize] = {};
    // In by-index listing the library expects the index itself in place of a pointer. The buffer
    // starts zeroed and its last byte is forced to NUL, so an unterminated 64-byte result is cut
    // to 63 characters.
    const FtStatus status = calls_.FT_ListDevices(
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)), buffer, kListByIndex | which);
    buffer[kListStringSize - 1] = '\0';
    if (status == kOk) *out = buffer;
    return status;
  }

  std::shared_ptr<SharedLibrary> library_;
  D2xxCalls calls_;
};

}  // namespace

// Returns a bare file name, which the system loader resolves through its usual library search.
std::filesystem::path DefaultD2xxLibrary() {
#ifdef _WIN32
  return "FTD2XX.DLL";
#else
  return "libftd2xx.so";
#endif
}

std::unique_ptr<device::FtdiBus> LoadD2xxBus(const std::filesystem::path& library_path) {
  auto library = std::make_shared<SharedLibrary>(library_path);
  // A library that does not load gives no bus.
  if (!library->loaded()) return nullptr;
  D2xxCalls calls;
#define PELICON_D2XX_LOAD(name, type)                                      \
  calls.name = reinterpret_cast<type>(library->Symbol(#name));             \
  if (!calls.name) return nullptr;
  // Each missing symbol returns null at once. The shared_ptr then releases the library, so nothing
  // stays loaded.
  PELICON_D2XX_FUNCTIONS(PELICON_D2XX_LOAD)
#undef PELICON_D2XX_LOAD
  return std::make_unique<D2xxBus>(std::move(library), calls);
}

}  // namespace pelicon::drivers
