/*
 * Serves simulated trackers as an FtdiBus: DeviceCount connects to every endpoint in the
 * simulators' folder, asks each one who it is and keeps a listing sorted by serial; Description,
 * SerialNumber and Open use that listing by index. Open connects again, asks the simulator for the
 * device and hands the socket to a LocalPort. The port turns each FtdiPort call into one request
 * and waits for its reply, one at a time. Once a call fails on the socket, the connection is
 * dropped, and every later call but Close fails with kFtIoError.
 */
#include "drivers/local_bus.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "drivers/local_endpoint.h"

namespace pelicon::drivers {
namespace {

using device::FtStatus;
using endpoint::MessageReader;
using endpoint::MessageWriter;
using endpoint::Op;
using Clock = std::chrono::steady_clock;

// How long a simulator may take to say who it is before it is left off the listing.
constexpr std::chrono::milliseconds kInfoWait{500};
// The read time-out of a freshly opened port, until SetTimeouts.
constexpr std::uint32_t kDefaultReadTimeoutMs = 500;

// Owns one socket descriptor; -1 means none. The destructor closes it unless Release has handed it
// on, so an Open or AskWho that fails part-way never leaks the socket.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { Drop(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool alive() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // Sends `request` and waits until `deadline` for its reply. A connection that fails here is
  // dropped: a reply that comes late would answer the wrong request.
  bool Ask(const MessageWriter& request, std::string* reply, Clock::time_point deadline) {
    if (fd_ < 0) return false;
    if (!endpoint::SendMessage(fd_, request.bytes(), deadline) ||
        !endpoint::ReceiveMessage(fd_, reply, deadline)) {
      Drop();
      return false;
    }
    return true;
  }

 private:
  int fd_;
};

// Every request starts with its operation byte; the callers append the arguments.
MessageWriter Request(Op op) {
  MessageWriter request;
  request.U8(static_cast<std::uint8_t>(op));
  return request;
}

class LocalPort final : public device::FtdiPort {
 public:
  explicit LocalPort(int fd) : connection_(fd) {}
  ~LocalPort() override { Close(); }

  FtStatus SetDivisor(std::uint16_t divisor) override {
    return Call(Request(Op::kSetDivisor).U16(divisor));
  }
  FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
    const FtStatus status = Call(Request(Op::kSetTimeouts).U32(read_ms).U32(write_ms));
    if (status == device::kFtOk) read_timeout_ms_ = read_ms;
    return status;
  }
  FtStatus SetDataCharacteristics(std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) override {
    return Call(Request(Op::kSetDataCharacteristics).U8(bits).U8(stop).U8(parity));
  }
  FtStatus SetFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override {
    return Call(Request(Op::kSetFlowControl).U16(flow).U8(xon).U8(xoff));
  }
  FtStatus SetLatencyTimer(std::uint8_t ms) override {
    return Call(Request(Op::kSetLatencyTimer).U8(ms));
  }
  FtStatus Purge(std::uint32_t mask) override { return Call(Request(Op::kPurge).U32(mask)); }

  // Splits the data into requests of at most kMaxTransfer bytes. For example, 2,000,000 bytes go
  // as 1,048,512 and then 951,488. The do-while means a size of 0 still sends one empty write.
  FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    *written = 0;
    const auto* bytes = static_cast<const char*>(data);
    do {
      const std::uint32_t part = std::min(size - *written, endpoint::kMaxTransfer);
      std::string reply;
      FtStatus status = Call(
          Request(Op::kWrite).Bytes(std::string_view(bytes + *written, part)), 0, &reply);
      if (status != device::kFtOk) return status;
      std::uint32_t taken = 0;
      // A count above what was sent cannot be a real answer, so the connection is dropped.
      if (!MessageReader(reply).U32(&taken) || taken > part) return Broken();
      *written += taken;
      // The simulator took less than it was given; `written` reports the partial count and the
      // remaining parts are not sent.
      if (taken < part) break;
    } while (*written < size);
    return device::kFtOk;
  }

  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    *received = 0;
    // One read returns at most kMaxTransfer bytes; a larger `size` is served only in part.
    const std::uint32_t asked = std::min(size, endpoint::kMaxTransfer);
    std::string reply;
    const FtStatus status =
        Call(Request(Op::kRead).U32(asked).U32(read_timeout_ms_), read_timeout_ms_, &reply);
    if (status != device::kFtOk) return status;
    if (reply.size() > asked) return Broken();
    if (!reply.empty()) std::memcpy(buffer, reply.data(), reply.size());
    *received = static_cast<std::uint32_t>(reply.size());
    return device::kFtOk;
  }

  FtStatus ResetDevice() override { return Call(Request(Op::kResetDevice)); }

  // The handle is closed here whatever the simulator says, also when it is gone.
  FtStatus Close() override {
    // `closed_` is set before anything else, so a second Close, including the one from the
    // destructor, does nothing and returns kFtInvalidHandle.
    if (closed_) return device::kFtInvalidHandle;
    closed_ = true;
    if (connection_.alive()) {
      std::string reply;
      // The reply is not looked at; Drop below closes the socket either way.
      connection_.Ask(Request(Op::kClose), &reply, Deadline(0));
    }
    connection_.Drop();
    return device::kFtOk;
  }

 private:
  static Clock::time_point Deadline(std::uint32_t wait_ms) {
    // Widened to 64 bits so that a time-out near the top of uint32 plus the grace cannot wrap; a
    // 500 ms read gets 2,500 ms.
    return Clock::now() + std::chrono::milliseconds(std::uint64_t{wait_ms} + kSimulatorGraceMs);
  }

  FtStatus Broken() {
    connection_.Drop();
    return device::kFtIoError;
  }

  // Forwards a call: its status, and what follows the status in `rest`. `wait_ms` is the time the
  // simulator may take on purpose (a read's time-out).
  FtStatus Call(const MessageWriter& request, std::uint32_t wait_ms = 0, std::string* rest = nullptr) {
    // When Ask fails it has already dropped the connection, so later calls fail here as well.
    if (closed_) return device::kFtInvalidHandle;
    std::string reply;
    if (!connection_.Ask(request, &reply, Deadline(wait_ms))) return device::kFtIoError;
    MessageReader reader(reply);
    std::uint32_t status = 0;
    if (!reader.U32(&status)) return Broken();
    // Without `rest` the rest of the reply is discarded.
    if (rest) rest->assign(reader.Rest());
    // The simulator's status is passed through unchanged.
    return status;
  }

  Connection connection_;
  bool closed_ = false;
  std::uint32_t read_timeout_ms_ = kDefaultReadTimeoutMs;
};

// Who answers on the endpoint at `path`, or false when nobody does.
bool AskWho(const std::string& path, std::string* serial, std::string* description) {
  // The temporary connection is closed when this returns, whatever the answer.
  const int fd = endpoint::ConnectEndpoint(path);
  if (fd < 0) return false;
  Connection connection(fd);
  std::string reply;
  if (!connection.Ask(Request(Op::kInfo), &reply, Clock::now() + kInfoWait)) return false;
  MessageReader reader(reply);
  std::uint32_t status = 0;
  std::uint32_t version = 0;
  // A simulator that answers with a failing status or another protocol version is left off the
  // listing, like one that does not answer.
  return reader.U32(&status) && status == device::kFtOk && reader.U32(&version) &&
         version == endpoint::kProtocolVersion && reader.Text(serial) && reader.Text(description);
}

}  // namespace

LocalBus::LocalBus() : LocalBus(endpoint::SimulatorFolder()) {}

LocalBus::LocalBus(std::string folder) : folder_(std::move(folder)) {}

FtStatus LocalBus::DeviceCount(std::uint32_t* count) {
  // The listing is cleared first, so every early return leaves a count of 0 and an empty listing.
  endpoints_.clear();
  *count = 0;
  // No folder yet is no simulator; a folder someone else could have planted is not looked into.
  if (!endpoint::IsPrivateFolder(folder_)) return device::kFtOk;
  DIR* dir = opendir(folder_.c_str());
  if (dir == nullptr) return device::kFtOk;
  // The names are collected before any connection is made, so the directory is closed before the
  // waits on each simulator.
  std::vector<std::string> paths;
  while (const dirent* entry = readdir(dir)) {
    if (endpoint::IsEndpointName(entry->d_name)) paths.push_back(folder_ + "/" + entry->d_name);
  }
  closedir(dir);
  for (std::string& path : paths) {
    Endpoint found{std::move(path), {}, {}};
    if (AskWho(found.path, &found.serial, &found.description)) endpoints_.push_back(std::move(found));
  }
  // Ties between equal serials are broken by path, so the order stays the same from one call to
  // the next.
  std::sort(endpoints_.begin(), endpoints_.end(), [](const Endpoint& a, const Endpoint& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.path < b.path;
  });
  *count = static_cast<std::uint32_t>(endpoints_.size());
  return device::kFtOk;
}

FtStatus LocalBus::Description(std::uint32_t index, std::string* description) {
  if (index >= endpoints_.size()) return device::kFtDeviceNotFound;
  *description = endpoints_[index].description.substr(0, device::kMaxDeviceString);
  return device::kFtOk;
}

FtStatus LocalBus::SerialNumber(std::uint32_t index, std::string* serial) {
  if (index >= endpoints_.size()) return device::kFtDeviceNotFound;
  *serial = endpoints_[index].serial.substr(0, device::kMaxDeviceString);
  return device::kFtOk;
}

FtStatus LocalBus::Open(std::uint32_t index, std::unique_ptr<device::FtdiPort>* port) {
  if (index >= endpoints_.size()) return device::kFtDeviceNotFound;
  const int fd = endpoint::ConnectEndpoint(endpoints_[index].path);
  if (fd < 0) return device::kFtDeviceNotFound;  // pulled out since it was listed
  Connection connection(fd);
  std::string reply;
  if (!connection.Ask(Request(Op::kOpen), &reply,
                      Clock::now() + std::chrono::milliseconds(kSimulatorGraceMs))) {
    return device::kFtDeviceNotOpened;
  }
  std::uint32_t status = 0;
  if (!MessageReader(reply).U32(&status)) return device::kFtDeviceNotOpened;
  // A refusal from the simulator, such as kFtDeviceNotOpened while another client holds the
  // device, is returned as it is; the socket is then closed.
  if (status != device::kFtOk) return status;
  *port = std::make_unique<LocalPort>(connection.Release());
  return device::kFtOk;
}

}  // namespace pelicon::drivers
