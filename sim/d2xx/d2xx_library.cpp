// A shared library with the D2XX calls the program makes, whose devices are simulated trackers
// inside the calling process. The program's D2XX driver loads it like the vendor's library.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "device/ftdi.h"
#include "drivers/d2xx_api.h"
#include "sim/d2xx/d2xx_sim_hooks.h"
#include "sim/setup_text.h"
#include "sim/tracker_model.h"

#if defined(_WIN32)
// extern "C" keeps the names unmangled so the driver can find them by name; the export attribute
// or default visibility keeps them visible when symbols are hidden by default.
#define PELICON_SIM_EXPORT extern "C" __declspec(dllexport)
#else
#define PELICON_SIM_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

namespace d2xx = pelicon::drivers::d2xx;
namespace device = pelicon::device;
using d2xx::Dword;
using d2xx::Handle;
using d2xx::Status;

// The read time-out of a freshly opened device, until FT_SetTimeouts.
constexpr Dword kDefaultReadTimeoutMs = 500;

using SteadyClock = std::chrono::steady_clock;

// One simulated device. It is held by shared_ptr so that FT_Read can keep it alive while the lock
// is released, even if a reconfigure drops it from the list meanwhile.
struct Tracker {
  explicit Tracker(pelicon::sim::TrackerSetup setup) : model(std::move(setup)) {}
  pelicon::sim::TrackerModel model;
  // Each call on this tracker with its arguments, such as "FT_SetTimeouts(500,100)", in the order
  // made; pelicon_d2xx_sim_calls returns them.
  std::vector<std::string> calls;
  // Scripted answers by call name; std::less<> lets PortFor look them up with a plain const char*
  // name.
  std::map<std::string, Status, std::less<>> failures;
  // Set by FT_Open and cleared by FT_Close, so a tracker has at most one open handle at a time.
  bool open = false;
  // How long after a write its reply can be read, and when that is for the last write.
  std::chrono::microseconds reply_delay{0};
  SteadyClock::time_point reply_due{};
};

// The state of one handle; the read time-out belongs to the handle, so a new open starts again at
// the default.
struct Port {
  std::shared_ptr<Tracker> tracker;
  Dword read_timeout_ms = kDefaultReadTimeoutMs;
};

struct Library {
  std::mutex mutex;
  bool configured = false;
  std::vector<std::shared_ptr<Tracker>> trackers;
  std::map<std::uintptr_t, Port> ports;  // by handle; handles are never given out twice
  // Starts at 1 so no handle is ever null, and only grows.
  std::uintptr_t next_handle = 1;
  // What FT_ListDevices answers for the whole library; set by pelicon_d2xx_sim_fail with no serial
  // and reset to kFtOk by pelicon_d2xx_sim_configure.
  Status list_failure = device::kFtOk;
};

// A function-local static, built on first use, so the library needs no global constructor order.
Library& State() {
  static Library library;
  return library;
}

// When the text does not parse, nothing changes and false comes back, with the error on stderr
// unless `quiet`. Otherwise the trackers are replaced and every port dropped, so old handles
// answer kFtInvalidHandle.
bool Configure(Library& library, const char* text, bool quiet) {
  std::string error;
  auto setups = pelicon::sim::ParseTrackerList(text ? text : "", &error);
  if (!setups) {
    if (!quiet) std::fprintf(stderr, "pelicon-d2xx-sim: %s: %s\n", kPeliconD2xxSimVariable, error.c_str());
    return false;
  }
  library.trackers.clear();
  library.ports.clear();
  for (auto& setup : *setups) library.trackers.push_back(std::make_shared<Tracker>(std::move(setup)));
  library.configured = true;
  return true;
}

// The library under its lock, with the trackers of the environment on first use.
std::unique_lock<std::mutex> Enter(Library& library) {
  std::unique_lock<std::mutex> lock(library.mutex);
  if (!library.configured) {
    // A failed parse still ends with no trackers and `configured` set, so the variable is read,
    // and any error printed, only once.
    if (!Configure(library, std::getenv(kPeliconD2xxSimVariable), false)) library.trackers.clear();
    library.configured = true;
  }
  return lock;
}

// Exact match on the serial; a null serial finds nothing, and with duplicate serials the first
// tracker wins.
Tracker* Find(Library& library, const char* serial) {
  if (serial == nullptr) return nullptr;
  for (const auto& tracker : library.trackers) {
    if (tracker->model.setup().serial == serial) return tracker.get();
  }
  return nullptr;
}

// Numbers in parentheses separated by commas: {500, 100} gives "(500,100)", and an empty list
// gives "()".
std::string Args(std::initializer_list<std::uint32_t> values) {
  std::string text = "(";
  for (std::uint32_t value : values) {
    if (text.size() > 1) text += ',';
    text += std::to_string(value);
  }
  return text + ")";
}

// The open port of `handle` after recording the call on its tracker, or null with the status the
// call answers.
Port* PortFor(Library& library, Handle handle, const char* name, const std::string& arguments,
              Status* status) {
  // The handle's value is the map key; a closed or unknown handle answers kFtInvalidHandle and
  // records no call.
  const auto found = library.ports.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == library.ports.end()) {
    *status = device::kFtInvalidHandle;
    return nullptr;
  }
  Tracker& tracker = *found->second.tracker;
  // The call is recorded before the scripted failure is checked, so failing calls still show up in
  // the log.
  tracker.calls.push_back(name + arguments);
  const auto failure = tracker.failures.find(name);
  *status = failure == tracker.failures.end() ? device::kFtOk : failure->second;
  return *status == device::kFtOk ? &found->second : nullptr;
}

// Copies at most size - 1 bytes plus a NUL and returns the full length, so a caller can tell
// truncation and retry: "00042" into 4 bytes gives "000" and returns 5. A null buffer or size 0
// copies nothing.
std::size_t CopyText(const std::string& text, char* buffer, std::size_t size) {
  if (buffer != nullptr && size > 0) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return text.size();
}

// One item per line, each ending in '\n': {"FT_Open(0)", "FT_Close"} gives
// "FT_Open(0)\nFT_Close\n".
std::string Lines(const std::vector<std::string>& items, bool escape) {
  std::string text;
  for (const std::string& item : items) {
    text += escape ? pelicon::sim::EscapeBytes(item) : item;
    text += '\n';
  }
  return text;
}

}  // namespace

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_ListDevices(void* arg1, void* arg2, Dword flags) {
  Library& library = State();
  const auto lock = Enter(library);
  // A scripted list failure answers before anything else, even a count-only query.
  if (library.list_failure != device::kFtOk) return library.list_failure;
  const std::size_t count = library.trackers.size();
  if (flags == d2xx::kListNumberOnly) {
    if (arg1 == nullptr) return device::kFtInvalidParameter;
    *static_cast<Dword*>(arg1) = static_cast<Dword>(count);
    return device::kFtOk;
  }
  // With the by-index bit removed, what is left must ask for either the serial or the description.
  const Dword which = flags & ~d2xx::kListByIndex;
  if (!(flags & d2xx::kListByIndex) ||
      (which != d2xx::kOpenBySerialNumber && which != d2xx::kOpenByDescription) || arg2 == nullptr) {
    return device::kFtInvalidParameter;
  }
  // In by-index mode arg1 carries the index itself as its value, not a pointer to one.
  const auto index = reinterpret_cast<std::uintptr_t>(arg1);
  if (index >= count) return device::kFtDeviceNotFound;
  const auto& setup = library.trackers[index]->model.setup();
  const std::string& text = which == d2xx::kOpenBySerialNumber ? setup.serial : setup.description;
  CopyText(text, static_cast<char*>(arg2), d2xx::kListStringSize);
  return device::kFtOk;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_Open(int number, Handle* handle) {
  Library& library = State();
  const auto lock = Enter(library);
  if (handle == nullptr) return device::kFtInvalidParameter;
  if (number < 0 || static_cast<std::size_t>(number) >= library.trackers.size()) {
    return device::kFtDeviceNotFound;
  }
  const std::shared_ptr<Tracker>& tracker = library.trackers[static_cast<std::size_t>(number)];
  // Recorded first, so scripted failures and refused second opens also appear in the log.
  tracker->calls.push_back("FT_Open" + Args({static_cast<std::uint32_t>(number)}));
  if (const auto failure = tracker->failures.find("FT_Open"); failure != tracker->failures.end()) {
    return failure->second;
  }
  // A second open of a tracker whose handle is still open is refused until FT_Close.
  if (tracker->open) return device::kFtDeviceNotOpened;
  tracker->open = true;
  const std::uintptr_t id = library.next_handle++;
  // A fresh port always starts with the default read time-out, whatever an earlier handle set.
  library.ports[id] = Port{tracker, kDefaultReadTimeoutMs};
  *handle = reinterpret_cast<Handle>(id);
  return device::kFtOk;
}

// FT_Close cannot be scripted to fail, since pelicon_d2xx_sim_fail refuses it, so a known handle
// can always be released; it is logged without arguments.
PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_Close(Handle handle) {
  Library& library = State();
  const auto lock = Enter(library);
  const auto found = library.ports.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == library.ports.end()) return device::kFtInvalidHandle;
  found->second.tracker->calls.push_back("FT_Close");
  found->second.tracker->open = false;
  library.ports.erase(found);
  return device::kFtOk;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_SetDivisor(Handle handle, unsigned short divisor) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  PortFor(library, handle, "FT_SetDivisor", Args({divisor}), &status);
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_SetTimeouts(Handle handle, Dword read_ms, Dword write_ms) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  // Only the read time-out is kept, for FT_Read; the write time-out is just logged.
  if (Port* port = PortFor(library, handle, "FT_SetTimeouts", Args({read_ms, write_ms}), &status)) {
    port->read_timeout_ms = read_ms;
  }
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_SetDataCharacteristics(Handle handle, unsigned char bits,
                                                                      unsigned char stop_bits,
                                                                      unsigned char parity) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  PortFor(library, handle, "FT_SetDataCharacteristics", Args({bits, stop_bits, parity}), &status);
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_SetFlowControl(Handle handle, unsigned short flow,
                                                              unsigned char xon, unsigned char xoff) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  PortFor(library, handle, "FT_SetFlowControl", Args({flow, xon, xoff}), &status);
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_SetLatencyTimer(Handle handle, unsigned char ms) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  PortFor(library, handle, "FT_SetLatencyTimer", Args({ms}), &status);
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_Purge(Handle handle, Dword mask) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  Port* port = PortFor(library, handle, "FT_Purge", Args({mask}), &status);
  if (port == nullptr) return status;
  // The mask is checked only after the call is logged and any scripted failure answered; any bit
  // beyond Rx and Tx purges nothing.
  if ((mask & ~(device::kPurgeRx | device::kPurgeTx)) != 0) return device::kFtInvalidParameter;
  port->tracker->model.Purge((mask & device::kPurgeRx) != 0, (mask & device::kPurgeTx) != 0);
  return device::kFtOk;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_ResetDevice(Handle handle) {
  Library& library = State();
  const auto lock = Enter(library);
  Status status = device::kFtOk;
  if (Port* port = PortFor(library, handle, "FT_ResetDevice", "", &status)) {
    port->tracker->model.Purge(true, true);
  }
  return status;
}

PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_Write(Handle handle, void* buffer, Dword size,
                                                     Dword* written) {
  Library& library = State();
  const auto lock = Enter(library);
  // Bad pointers are refused before the handle is looked up, so such calls are not logged.
  if (written == nullptr || (buffer == nullptr && size > 0)) return device::kFtInvalidParameter;
  *written = 0;
  Status status = device::kFtOk;
  Port* port = PortFor(library, handle, "FT_Write", Args({size}), &status);
  if (port == nullptr) return status;
  port->tracker->model.Receive(std::string_view(static_cast<const char*>(buffer), size));
  // Each write restarts the delay, so reply_due always refers to the latest command.
  port->tracker->reply_due = SteadyClock::now() + port->tracker->reply_delay;
  *written = size;
  return device::kFtOk;
}

// Returns as soon as the reply is all there (once it is due); otherwise waits for the read time-out,
// as the device does, and gives what came.
PELICON_SIM_EXPORT Status PELICON_D2XX_CALL FT_Read(Handle handle, void* buffer, Dword size,
                                                    Dword* received) {
  Library& library = State();
  // Not const, because waiting below unlocks and relocks it.
  auto lock = Enter(library);
  if (received == nullptr || (buffer == nullptr && size > 0)) return device::kFtInvalidParameter;
  *received = 0;
  Status status = device::kFtOk;
  Port* port = PortFor(library, handle, "FT_Read", Args({size}), &status);
  if (port == nullptr) return status;
  // A local copy keeps the tracker alive while the lock is released, even if the library is
  // reconfigured and the port erased meanwhile.
  std::shared_ptr<Tracker> tracker = port->tracker;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(port->read_timeout_ms);
  const auto wait_until = [&](SteadyClock::time_point until) {
    lock.unlock();
    // A sleep may end a little early: on Windows it counts whole milliseconds of another clock.
    while (SteadyClock::now() < until) std::this_thread::sleep_until(until);
    lock.lock();
  };
  std::string bytes;
  // If the reply is due within the time-out, wait until it is due and take what is there. With a
  // 500 ms time-out and a 100 ms delay this waits 100 ms; with an 800 ms delay it skips this and
  // waits out the full 500 ms below, getting nothing.
  if (tracker->reply_due <= deadline) {
    if (tracker->reply_due > SteadyClock::now()) wait_until(tracker->reply_due);
    bytes = tracker->model.Send(size);
  }
  // A time-out of 0 returns at once with whatever was read; otherwise a short read waits for the
  // full time-out.
  if (bytes.size() < size && port->read_timeout_ms > 0) {
    wait_until(deadline);
    // Only the missing part is asked for, so the total never exceeds `size`.
    if (tracker->reply_due <= deadline) bytes += tracker->model.Send(size - bytes.size());
  }
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  *received = static_cast<Dword>(bytes.size());
  return device::kFtOk;
}

// Takes the lock directly rather than through Enter, so a test that configures first never has the
// environment variable read. Scripted call failures go with the replaced trackers, and the list
// failure is reset.
PELICON_SIM_EXPORT int pelicon_d2xx_sim_configure(const char* trackers) {
  Library& library = State();
  const std::lock_guard<std::mutex> lock(library.mutex);
  if (!Configure(library, trackers, true)) return -1;
  library.list_failure = device::kFtOk;
  return static_cast<int>(library.trackers.size());
}

// With no serial only FT_ListDevices may be scripted, and it cannot be scripted per tracker;
// FT_Close cannot be scripted at all. A status of 0 removes the scripted answer.
PELICON_SIM_EXPORT int pelicon_d2xx_sim_fail(const char* serial, const char* call, unsigned status) {
  Library& library = State();
  const auto lock = Enter(library);
  if (call == nullptr) return -1;
  const std::string name = call;
  if (serial == nullptr) {
    if (name != "FT_ListDevices") return -1;
    library.list_failure = status;
    return 0;
  }
  Tracker* tracker = Find(library, serial);
  if (tracker == nullptr || name == "FT_ListDevices" || name == "FT_Close") return -1;
  if (status == device::kFtOk) {
    tracker->failures.erase(name);
  } else {
    tracker->failures[name] = status;
  }
  return 0;
}

// An unknown serial or a malformed order answers -1 and injects nothing.
PELICON_SIM_EXPORT int pelicon_d2xx_sim_fault(const char* serial, const char* order) {
  Library& library = State();
  const auto lock = Enter(library);
  Tracker* tracker = Find(library, serial);
  const auto parsed = pelicon::sim::ParseFaultOrder(order ? order : "");
  if (tracker == nullptr || !parsed) return -1;
  tracker->model.InjectFault(parsed->command, parsed->fault, parsed->times);
  return 0;
}

// Applies from the next write on, since reply_due is set when a command is written.
PELICON_SIM_EXPORT int pelicon_d2xx_sim_reply_delay(const char* serial, unsigned microseconds) {
  Library& library = State();
  const auto lock = Enter(library);
  Tracker* tracker = Find(library, serial);
  if (tracker == nullptr) return -1;
  tracker->reply_delay = std::chrono::microseconds(microseconds);
  return 0;
}

// An unknown serial gives empty text, so 0 comes back and the buffer, if any, holds only a NUL.
PELICON_SIM_EXPORT std::size_t pelicon_d2xx_sim_calls(const char* serial, char* buffer, std::size_t size) {
  Library& library = State();
  const auto lock = Enter(library);
  const Tracker* tracker = Find(library, serial);
  return CopyText(tracker ? Lines(tracker->calls, false) : std::string(), buffer, size);
}

PELICON_SIM_EXPORT std::size_t pelicon_d2xx_sim_received(const char* serial, char* buffer,
                                                         std::size_t size) {
  Library& library = State();
  const auto lock = Enter(library);
  const Tracker* tracker = Find(library, serial);
  // Received commands are escaped, since they may hold any bytes, newlines included; the call log
  // is built from names and numbers and is copied as it is.
  return CopyText(tracker ? Lines(tracker->model.received(), true) : std::string(), buffer, size);
}

// Each D2XX call has exactly the type the program's driver declares for it.
#define PELICON_D2XX_SAME_TYPE(name, type) \
  static_assert(std::is_same_v<decltype(&name), d2xx::type>, #name " differs from its declaration");
// A mismatch between an export here and the driver's declared pointer type stops the build instead
// of failing when it is called.
PELICON_D2XX_FUNCTIONS(PELICON_D2XX_SAME_TYPE)
#undef PELICON_D2XX_SAME_TYPE

static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_configure), PeliconD2xxSimConfigureFn>);
// Tests reach these hooks by name through the header's pointer types, so each must match its type
// exactly.
static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_fail), PeliconD2xxSimFailFn>);
static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_fault), PeliconD2xxSimFaultFn>);
static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_reply_delay), PeliconD2xxSimReplyDelayFn>);
static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_calls), PeliconD2xxSimTextFn>);
static_assert(std::is_same_v<decltype(&pelicon_d2xx_sim_received), PeliconD2xxSimTextFn>);
