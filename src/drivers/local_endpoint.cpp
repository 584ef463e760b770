/*
 * Implements the endpoint layer: where the simulators' folder is and whether it is private, how a
 * serial becomes a file name, how numbers and strings are packed into a message, and how framed
 * messages go over a non-blocking Unix socket. MessageWriter builds a message; SendMessage puts
 * the length frame in front of it and sends it. ReceiveMessage reads the four-byte length, then
 * the body, and MessageReader takes values off the front. Every wait uses one steady-clock
 * deadline shared by all the steps of a send or receive, so a message split over many calls still
 * ends when that deadline passes.
 */
#include "drivers/local_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pelicon::drivers::endpoint {
namespace {

bool SafeByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Any byte outside SafeByte, '%' included, becomes %HH, so distinct serials give distinct names;
// "FT/1" gives "FT%2F1".
std::string Stem(std::string_view serial) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string stem;
  for (unsigned char c : serial) {
    if (SafeByte(c)) {
      stem += static_cast<char>(c);
    } else {
      stem += '%';
      stem += kHex[c >> 4];
      stem += kHex[c & 0xF];
    }
  }
  return stem;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  // Strictly longer, so a name that is only the suffix does not count.
  return text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Milliseconds left until `deadline`, for poll: 0 when it has passed.
int MsLeft(Deadline deadline) {
  // Rounded up, so 0.3 ms left gives 1 and not a poll that returns at once before the deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // The clamp turns a past deadline into 0 and keeps the value within one hour, well inside int.
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60 * 60 * 1000));
}

// Waits for `events` on `fd` until `deadline`. False at the deadline or on an error.
bool WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, MsLeft(deadline));
    if (n > 0) return true;  // readiness, or a hang-up the next call will see
    if (n == 0) return false;
    // On EINTR the loop polls again with the time recomputed from the deadline.
    if (errno != EINTR) return false;
  }
}

bool ReceiveExactly(int fd, char* out, std::size_t size, Deadline deadline) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = recv(fd, out + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return false;  // the peer is gone
    if (errno == EINTR) continue;
    // EAGAIN means nothing is there yet; any other error ends the receive.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitFor(fd, POLLIN, deadline)) return false;
  }
  return true;
}

std::uint32_t LoadU32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // Little-endian: the bytes 01 00 00 00 give 1.
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

std::string SimulatorFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty XDG_RUNTIME_DIR counts as unset.
  if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/pelicon-sim";
  return "/tmp/pelicon-sim-" + std::to_string(getuid());
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat info{};
  // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR.
  if (lstat(folder.c_str(), &info) != 0) return false;
  // No group or other permission bits may be set.
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool MakeSimulatorFolder(const std::string& folder, std::string* error) {
  // An existing folder is accepted here and then checked like a new one.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (!IsPrivateFolder(folder)) {
    *error = folder + " is not a folder of this user closed to others";
    return false;
  }
  return true;
}

std::string EndpointName(std::string_view serial) {
  return Stem(serial) + std::string(kEndpointSuffix);
}

std::string LockName(std::string_view serial) { return Stem(serial) + std::string(kLockSuffix); }

bool IsEndpointName(std::string_view name) {
  return !name.empty() && name.front() != '.' && EndsWith(name, kEndpointSuffix);
}

bool IsLockName(std::string_view name) {
  return !name.empty() && name.front() != '.' && EndsWith(name, kLockSuffix);
}

bool FitsSocketAddress(const std::string& path) {
  // Strictly less, leaving room for the terminating NUL that ConnectEndpoint copies.
  return path.size() < sizeof(sockaddr_un{}.sun_path);
}

MessageWriter& MessageWriter::U8(std::uint8_t value) {
  bytes_.push_back(static_cast<char>(value));
  return *this;
}

MessageWriter& MessageWriter::U16(std::uint16_t value) {
  U8(static_cast<std::uint8_t>(value));
  return U8(static_cast<std::uint8_t>(value >> 8));
}

MessageWriter& MessageWriter::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value));
  // Low half first, so 0x12345678 is written as 78 56 34 12.
  return U16(static_cast<std::uint16_t>(value >> 16));
}

MessageWriter& MessageWriter::Text(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  return Bytes(text);
}

MessageWriter& MessageWriter::Bytes(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

bool MessageReader::Take(std::size_t n, std::string_view* out) {
  // A failed take leaves the reader where it was.
  if (bytes_.size() < n) return false;
  *out = bytes_.substr(0, n);
  bytes_.remove_prefix(n);
  return true;
}

bool MessageReader::U8(std::uint8_t* value) {
  std::string_view b;
  if (!Take(1, &b)) return false;
  *value = static_cast<std::uint8_t>(b[0]);
  return true;
}

bool MessageReader::U16(std::uint16_t* value) {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  if (bytes_.size() < 2 || !U8(&low) || !U8(&high)) return false;
  *value = static_cast<std::uint16_t>(low | high << 8);
  return true;
}

bool MessageReader::U32(std::uint32_t* value) {
  std::string_view b;
  if (!Take(4, &b)) return false;
  *value = LoadU32(b.data());
  return true;
}

bool MessageReader::Text(std::string* text) {
  std::uint32_t size = 0;
  std::string_view b;
  if (bytes_.size() < 4 || !U32(&size) || !Take(size, &b)) return false;
  text->assign(b);
  return true;
}

std::string_view MessageReader::Rest() {
  const std::string_view rest = bytes_;
  // Afterwards AtEnd is true.
  bytes_ = {};
  return rest;
}

std::string Frame(std::string_view message) {
  MessageWriter frame;
  frame.U32(static_cast<std::uint32_t>(message.size())).Bytes(message);
  return frame.bytes();
}

bool TakeFrame(std::string* buffer, std::string* message, bool* oversized) {
  *oversized = false;
  if (buffer->size() < 4) return false;
  const std::uint32_t size = LoadU32(buffer->data());
  // Checked before waiting for the body, so the caller can drop the connection instead of
  // buffering a frame that is too long.
  if (size > kMaxFrame) {
    *oversized = true;
    return false;
  }
  if (buffer->size() < 4 + std::size_t{size}) return false;
  message->assign(*buffer, 4, size);
  buffer->erase(0, 4 + std::size_t{size});
  return true;
}

int ConnectEndpoint(const std::string& path) {
  if (!FitsSocketAddress(path)) return -1;
  // SOCK_CLOEXEC keeps the socket out of programs started by exec; SOCK_NONBLOCK lets the send and
  // receive loops wait through poll with a deadline.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // A listening Unix socket takes the connection at once; a stale one refuses it.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendMessage(int fd, std::string_view message, Deadline deadline) {
  const std::string frame = Frame(message);
  std::size_t done = 0;
  while (done < frame.size()) {
    // MSG_NOSIGNAL makes a peer that is gone show up as an error instead of a SIGPIPE.
    const ssize_t n = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

bool ReceiveMessage(int fd, std::string* message, Deadline deadline) {
  char header[4];
  if (!ReceiveExactly(fd, header, sizeof header, deadline)) return false;
  const std::uint32_t size = LoadU32(header);
  // The length is checked before any memory is reserved for the body.
  if (size > kMaxFrame) return false;
  message->assign(size, '\0');
  // A message of length 0 is complete once its header has arrived.
  return size == 0 || ReceiveExactly(fd, message->data(), size, deadline);
}

}  // namespace pelicon::drivers::endpoint
