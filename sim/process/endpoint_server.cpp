/*
 * Serves one TrackerModel over a Unix stream socket in the simulators' folder, speaking the framed
 * endpoint protocol in place of an FTDI device. PlugIn first takes an exclusive lock on a
 * per-serial lock file, then binds under a hidden name and renames the socket into place; PullOut
 * undoes both only while the files on disk are still its own. Serve runs a ppoll loop over a stop
 * descriptor, the listener and every client. Only one client at a time holds the device open. A
 * read that cannot be answered yet is parked on its client until enough bytes are available or its
 * deadline passes.
 */
#include "sim/process/endpoint_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "device/ftdi.h"
#include "drivers/local_endpoint.h"

namespace pelicon::sim {
namespace {

namespace endpoint = drivers::endpoint;
using endpoint::MessageReader;
using endpoint::MessageWriter;
using endpoint::Op;

// Accept takes connections beyond kMaxClients and closes them at once, so clients_ never holds
// more than 64.
constexpr int kListenBacklog = 16;
constexpr std::size_t kMaxClients = 64;
// How long the last replies may take to leave when the tracker is pulled out.
constexpr int kLastFlushMs = 500;

// Every reply starts with a 32-bit status; callers chain further fields onto the returned writer.
MessageWriter Status(device::FtStatus status) {
  MessageWriter reply;
  reply.U32(status);
  return reply;
}

// Handle casts the raw byte to Op unchecked, so values outside the listed ones fall through the
// switch to false.
bool Known(Op op) {
  switch (op) {
    case Op::kInfo:
    case Op::kOpen:
    case Op::kSetDivisor:
    case Op::kSetTimeouts:
    case Op::kSetDataCharacteristics:
    case Op::kSetFlowControl:
    case Op::kSetLatencyTimer:
    case Op::kPurge:
    case Op::kWrite:
    case Op::kRead:
    case Op::kResetDevice:
    case Op::kClose:
      return true;
  }
  return false;
}

// Matching device and inode shows that the open descriptor still names the file at the path; the
// result is false if either stat fails, for example after the path was removed.
bool SameFile(int fd, const std::string& path) {
  struct stat open_file{};
  struct stat named{};
  return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace

EndpointServer::EndpointServer(TrackerModel& model, std::string folder)
    : model_(model), folder_(std::move(folder)) {}

EndpointServer::~EndpointServer() { PullOut(); }

// The lock file says that a running simulator has this serial string: it holds the lock for as long
// as it runs, and the system lets go of it when the process ends in any way.
bool EndpointServer::ClaimSerial(std::string* error) {
  lock_path_ = folder_ + "/" + endpoint::LockName(model_.setup().serial);
  // A retry happens only when the locked file turns out not to be the one at the path; after 10
  // such races it gives up.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // O_NOFOLLOW makes the open fail when the lock path is a symbolic link.
    const int fd = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      *error = "cannot open " + lock_path_ + ": " + std::strerror(errno);
      return false;
    }
    // LOCK_NB makes a lock held by another simulator fail at once with EWOULDBLOCK instead of
    // waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      close(fd);
      *error = why == EWOULDBLOCK
                   ? "a simulated tracker with serial " + model_.setup().serial + " is already running"
                   : "cannot lock " + lock_path_ + ": " + std::strerror(why);
      return false;
    }
    // A simulator that was just ending may have removed the file between our open and our lock.
    if (!SameFile(fd, lock_path_)) {
      close(fd);
      continue;
    }
    // The descriptor stays open until PullOut, because closing it would release the lock.
    lock_fd_ = fd;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || write(fd, pid.data(), pid.size()) < 0) {
      // The number is for people looking into the folder; the lock is what counts.
    }
    return true;
  }
  *error = "cannot claim " + lock_path_;
  return false;
}

bool EndpointServer::PlugIn(std::string* error) {
  endpoint_path_ = folder_ + "/" + endpoint::EndpointName(model_.setup().serial);
  // Set up under a hidden name and renamed into place once listening, so that whoever sees the
  // endpoint appear can connect at once. The rename also replaces an endpoint left behind.
  const std::string setup_path =
      folder_ + "/." + endpoint::EndpointName(model_.setup().serial) + "." + std::to_string(getpid());
  // Both paths are checked before anything is created, so this failure leaves no files behind.
  if (!endpoint::FitsSocketAddress(endpoint_path_) || !endpoint::FitsSocketAddress(setup_path)) {
    *error = "the endpoint path " + endpoint_path_ + " is too long for a socket address";
    return false;
  }
  // The serial is claimed before the socket exists, so a second simulator with the same serial
  // stops here without touching the endpoint.
  if (!ClaimSerial(error)) return false;

  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, setup_path.c_str(), setup_path.size() + 1);
  // bind fails when its path already exists, so a leftover setup socket is removed first.
  unlink(setup_path.c_str());
  // errno comes from whichever step failed; PullOut then closes the socket and releases the lock.
  if (listen_fd_ < 0 ||
      bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd_, kListenBacklog) != 0 || rename(setup_path.c_str(), endpoint_path_.c_str()) != 0) {
    *error = "cannot make the endpoint " + endpoint_path_ + ": " + std::strerror(errno);
    unlink(setup_path.c_str());
    PullOut();
    return false;
  }
  struct stat named{};
  // Recorded so that PullOut can tell whether the endpoint at the path is still this one.
  if (stat(endpoint_path_.c_str(), &named) == 0) endpoint_file_ = {named.st_dev, named.st_ino};
  return true;
}

// Every descriptor is reset to -1 as it is closed, so a second call, such as from the destructor
// after Serve, does nothing more.
void EndpointServer::PullOut() {
  if (listen_fd_ >= 0) {
    // Remove the endpoint only when it is still ours.
    struct stat named{};
    if (stat(endpoint_path_.c_str(), &named) == 0 &&
        std::pair<std::uint64_t, std::uint64_t>(named.st_dev, named.st_ino) == endpoint_file_) {
      unlink(endpoint_path_.c_str());
    }
    close(listen_fd_);
    listen_fd_ = -1;
  }
  for (Client& client : clients_) close(client.fd);
  clients_.clear();
  // With every connection closed, nobody holds the device open.
  holder_ = -1;
  if (lock_fd_ >= 0) {
    // The lock file is unlinked only while the path still names the file locked here, so a newer
    // simulator's lock file is left alone.
    if (SameFile(lock_fd_, lock_path_)) unlink(lock_path_.c_str());
    close(lock_fd_);
    lock_fd_ = -1;
  }
}

// Drains the backlog; the non-blocking listener returns an error such as EAGAIN once no connection
// is waiting.
void EndpointServer::Accept() {
  for (;;) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clients_.size() >= kMaxClients) {
      close(fd);
      continue;
    }
    clients_.push_back(Client{fd, {}, {}, std::nullopt, false});
  }
}

// Reads until the socket would block. A 0 from recv means the peer closed, and any error other
// than EINTR or would-block also counts as gone.
bool EndpointServer::Receive(Client& client) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      client.in.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

// MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. A zero-length send or a hard error
// discards the output and marks the client for hang-up.
void EndpointServer::Flush(Client& client) {
  while (!client.out.empty()) {
    const ssize_t n = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      client.out.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    client.out.clear();  // the client is gone
    client.hang_up = true;
    return;
  }
}

// commands_logged_ counts the entries of received() already passed on, so each command reaches
// on_command_ exactly once, even when one Receive adds several.
void EndpointServer::LogNewCommands() {
  const auto& received = model_.received();
  for (; commands_logged_ < received.size(); ++commands_logged_) {
    if (on_command_) on_command_(received[commands_logged_]);
  }
}

// With the wire delay on, nothing counts as available before replies_ready_, however much is
// queued.
std::size_t EndpointServer::Available() const {
  return wire_delay_ && Clock::now() < replies_ready_ ? 0 : model_.queued();
}

// For example, a read of 10 with 4 bytes available waits until 10 are available or the deadline
// passes.
bool EndpointServer::ReadDue(const Client& client, Clock::time_point now) const {
  return Available() >= client.read->size || now >= client.read->deadline;
}

std::string EndpointServer::FinishRead(Client& client) {
  // When the deadline ended the wait, the reply is shorter than asked: with 4 available for a read
  // of 10, it carries 4 bytes.
  const std::string bytes = model_.Send(std::min<std::size_t>(client.read->size, Available()));
  client.read.reset();
  // A tracker leaving after its last command goes once that reply has been read.
  if (model_.leaving() && model_.queued() == 0) model_.PullOut();
  return Status(device::kFtOk).Bytes(bytes).bytes();
}

// Info and Open work for any client, but every later op requires the client to be holder_. A
// second Open while the device is held gets kFtDeviceNotOpened.
std::optional<std::string> EndpointServer::Handle(Client& client, const std::string& request) {
  MessageReader reader(request);
  std::uint8_t op_byte = 0;
  if (!reader.U8(&op_byte) || !Known(static_cast<Op>(op_byte))) {
    return Status(device::kFtInvalidParameter).bytes();
  }
  const Op op = static_cast<Op>(op_byte);

  if (op == Op::kInfo) {
    return Status(device::kFtOk)
        .U32(endpoint::kProtocolVersion)
        .Text(model_.setup().serial)
        .Text(model_.setup().description)
        .bytes();
  }
  if (op == Op::kOpen) {
    if (holder_ >= 0) return Status(device::kFtDeviceNotOpened).bytes();
    holder_ = client.fd;
    return Status(device::kFtOk).bytes();
  }
  if (holder_ != client.fd) return Status(device::kFtInvalidHandle).bytes();
  if (op == Op::kClose) {
    holder_ = -1;
    return Status(device::kFtOk).bytes();
  }
  // A tracker that answered its last command is gone as soon as the host turns to anything else.
  if (op != Op::kRead && model_.leaving()) {
    model_.PullOut();
    // No reply is sent and the model is now gone, which ends the HandleRequests loop.
    return std::nullopt;
  }

  // The setting ops only check that their arguments parse; apart from the read time-out, the
  // values are not kept.
  const std::string invalid = Status(device::kFtInvalidParameter).bytes();
  const std::string ok = Status(device::kFtOk).bytes();
  std::uint8_t u8a = 0, u8b = 0, u8c = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32a = 0, u32b = 0;
  switch (op) {
    case Op::kSetDivisor:
      return reader.U16(&u16) ? ok : invalid;
    case Op::kSetTimeouts:
      if (!reader.U32(&u32a) || !reader.U32(&u32b)) return invalid;
      // The first value is the read time-out; the second is parsed and dropped.
      read_timeout_ms_ = u32a;
      return ok;
    case Op::kSetDataCharacteristics:
      return reader.U8(&u8a) && reader.U8(&u8b) && reader.U8(&u8c) ? ok : invalid;
    case Op::kSetFlowControl:
      return reader.U16(&u16) && reader.U8(&u8a) && reader.U8(&u8b) ? ok : invalid;
    case Op::kSetLatencyTimer:
      return reader.U8(&u8a) ? ok : invalid;
    case Op::kPurge:
      // Any bit other than kPurgeRx and kPurgeTx makes the request invalid; a mask of 0 is
      // accepted and purges nothing.
      if (!reader.U32(&u32a) || (u32a & ~(device::kPurgeRx | device::kPurgeTx)) != 0) return invalid;
      model_.Purge((u32a & device::kPurgeRx) != 0, (u32a & device::kPurgeTx) != 0);
      return ok;
    case Op::kResetDevice:
      model_.Purge(true, true);
      return ok;
    case Op::kWrite: {
      const std::string_view bytes = reader.Rest();
      const std::uint64_t wire_before = model_.wire_time_us();
      model_.Receive(bytes);
      if (wire_delay_) {
        // The wire time added by these bytes, for example 2000 us, sets replies_ready_ to 2 ms
        // from now.
        replies_ready_ =
            Clock::now() + std::chrono::microseconds(model_.wire_time_us() - wire_before);
      }
      LogNewCommands();
      return Status(device::kFtOk).U32(static_cast<std::uint32_t>(bytes.size())).bytes();
    }
    case Op::kRead: {
      if (!reader.U32(&u32a) || !reader.U32(&u32b)) return invalid;
      // The size is clamped to kMaxTransfer, and the second value is a time-out in milliseconds
      // from now.
      client.read = PendingRead{std::min(u32a, endpoint::kMaxTransfer),
                                Clock::now() + std::chrono::milliseconds(u32b)};
      // A zero time-out answers at once with whatever is available, which may be nothing.
      if (u32b == 0 || ReadDue(client, Clock::now())) return FinishRead(client);
      return std::nullopt;  // answered when the time-out has passed
    }
    default:
      return invalid;
  }
}

void EndpointServer::HandleRequests(Client& client) {
  std::string request;
  bool oversized = false;
  // Stops at a parked read so that later requests wait behind it in order, and also stops at
  // hang-up or once the tracker is gone.
  while (!client.read && !client.hang_up && !model_.gone()) {
    if (!endpoint::TakeFrame(&client.in, &request, &oversized)) {
      if (oversized) client.hang_up = true;
      return;
    }
    if (std::optional<std::string> reply = Handle(client, request)) {
      client.out += endpoint::Frame(*reply);
    }
  }
}

// Only marks the slot with fd -1; Serve erases marked clients after its loop, so the indices stay
// valid during it.
void EndpointServer::Drop(Client& client) {
  if (holder_ == client.fd) holder_ = -1;  // a client that goes away closes what it held
  close(client.fd);
  client.fd = -1;
}

void EndpointServer::Serve(int stop_fd) {
  std::vector<pollfd> fds;
  while (!model_.gone()) {
    // fds[0] is the stop descriptor and fds[1] the listener; client i is at fds[i + 2].
    fds.assign({{stop_fd, POLLIN, 0}, {listen_fd_, POLLIN, 0}});
    // The earliest moment a pending read is due; none: wait for the clients alone.
    std::optional<Clock::time_point> wake;
    const auto now = Clock::now();
    for (const Client& client : clients_) {
      short events = POLLIN;
      if (!client.out.empty()) events |= POLLOUT;
      fds.push_back({client.fd, events, 0});
      if (client.read) {
        Clock::time_point due = client.read->deadline;
        // The wake-up comes earlier when queued replies become available before the deadline.
        if (wire_delay_ && model_.queued() > 0) due = std::min(due, replies_ready_);
        wake = wake ? std::min(*wake, due) : due;
      }
    }
    // To the microsecond: a reply held back for its wire time is let go on time.
    timespec timeout{};
    // With no parked read, ppoll waits without a time-out.
    if (wake) {
      // Rounding up keeps the wake-up from coming early and spinning: 1.2 us left becomes 2 us.
      const auto left = std::max(std::chrono::ceil<std::chrono::microseconds>(*wake - now),
                                 std::chrono::microseconds(0));
      // For example, 2,500,000 us becomes 2 s and 500,000,000 ns.
      timeout.tv_sec = static_cast<time_t>(left.count() / 1000000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1000000 * 1000);
    }
    // An EINTR, such as from a signal, falls through so that the revents can be checked; any other
    // error ends serving.
    if (ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) {
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) Accept();

    // Accept may have appended clients after fds was built, so the loop is bounded by both sizes;
    // the new clients are polled on the next round.
    for (std::size_t i = 0; i < fds.size() - 2 && i < clients_.size(); ++i) {
      Client& client = clients_[i];
      const short revents = fds[i + 2].revents;
      // New input is read before ReadDue is checked, so data that just arrived can complete a
      // parked read.
      if ((revents & (POLLIN | POLLHUP | POLLERR)) && !Receive(client)) {
        Drop(client);
        continue;
      }
      if (client.read && ReadDue(client, Clock::now())) {
        client.out += endpoint::Frame(FinishRead(client));
      }
      HandleRequests(client);
      Flush(client);
      if (client.hang_up && client.out.empty()) Drop(client);
    }
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [](const Client& c) { return c.fd < 0; }),
                   clients_.end());
  }
  // The last replies go out before the endpoint does.
  const auto until = Clock::now() + std::chrono::milliseconds(kLastFlushMs);
  for (Client& client : clients_) {
    while (!client.out.empty() && !client.hang_up && Clock::now() < until) {
      pollfd p{client.fd, POLLOUT, 0};
      // A client that cannot take more data within the wait is abandoned with its replies unsent.
      if (poll(&p, 1, kLastFlushMs) <= 0) break;
      Flush(client);
    }
  }
  PullOut();
}

}  // namespace pelicon::sim
