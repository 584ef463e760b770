#pragma once
// How a simulated tracker running as a process of its own is reached: the per-user folder that
// holds one endpoint (a Unix domain socket) for each running simulator, the names in it, and the
// messages exchanged over an endpoint.
//
// Every message, both ways, is a frame: a 32-bit little-endian length, then that many bytes. A
// request starts with its operation byte followed by its arguments; a reply starts with the 32-bit
// D2XX-like status of the call followed by what the call gives back. Numbers are little-endian and
// of the width the port call takes. A client asks one request at a time and waits for its reply.
//
//   Info                       -> status, protocol version u32, serial, description (each u32
//                                 length + bytes); needs no open, several clients may ask at once
//   Open                       -> status (kFtDeviceNotOpened while another client holds the device)
//   SetDivisor u16, SetTimeouts u32 u32, SetDataCharacteristics u8 u8 u8,
//   SetFlowControl u16 u8 u8, SetLatencyTimer u8, Purge u32, ResetDevice, Close   -> status
//   Write bytes                -> status, bytes taken u32
//   Read n u32, time-out u32   -> status, the bytes (up to n) that came within the time-out
//
// A client that disconnects closes the device it held.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelicon::drivers::endpoint {

inline constexpr std::uint32_t kProtocolVersion = 1;

// Frames longer than this are refused (the connection is dropped).
inline constexpr std::size_t kMaxFrame = 1 << 20;
// The largest write or read one request carries.
inline constexpr std::uint32_t kMaxTransfer = kMaxFrame - 64;

enum class Op : std::uint8_t {
  kInfo = 'I',
  kOpen = 'O',
  kSetDivisor = 'D',
  kSetTimeouts = 'T',
  kSetDataCharacteristics = 'C',
  kSetFlowControl = 'F',
  kSetLatencyTimer = 'L',
  kPurge = 'P',
  kWrite = 'W',
  kRead = 'R',
  kResetDevice = 'X',
  kClose = 'Q',
};

// The simulators' folder: $XDG_RUNTIME_DIR/pelicon-sim when that variable is set, else
// /tmp/pelicon-sim-<uid>.
std::string SimulatorFolder();

// Creates `folder` (mode 0700) when it is missing. False, with the reason, when it cannot be made or
// is not a private folder of this user (a symbolic link, another owner, open to others).
bool MakeSimulatorFolder(const std::string& folder, std::string* error);
// Whether `folder` exists and is a private folder of this user.
bool IsPrivateFolder(const std::string& folder);

// File names in the folder. The serial string is kept readable where it is made of letters, digits,
// "-" and "_"; other bytes are written as %HH, so any serial gives one plain file name.
inline constexpr std::string_view kEndpointSuffix = ".sock";
inline constexpr std::string_view kLockSuffix = ".lock";
std::string EndpointName(std::string_view serial);
std::string LockName(std::string_view serial);
// Whether a file name is that of an endpoint (hidden names, used while an endpoint is being set up,
// are not).
bool IsEndpointName(std::string_view name);
bool IsLockName(std::string_view name);
// Whether `path` fits the address of a Unix domain socket.
bool FitsSocketAddress(const std::string& path);

// Building and taking apart the bytes of a message.
class MessageWriter {
 public:
  MessageWriter& U8(std::uint8_t value);
  MessageWriter& U16(std::uint16_t value);
  MessageWriter& U32(std::uint32_t value);
  MessageWriter& Text(std::string_view text);  // u32 length, then the bytes
  MessageWriter& Bytes(std::string_view bytes);  // the bytes alone (the rest of a message)
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class MessageReader {
 public:
  explicit MessageReader(std::string_view bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t* value);
  bool U16(std::uint16_t* value);
  bool U32(std::uint32_t* value);
  bool Text(std::string* text);
  // Everything not yet taken.
  std::string_view Rest();
  bool AtEnd() const { return bytes_.empty(); }

 private:
  bool Take(std::size_t n, std::string_view* out);
  std::string_view bytes_;
};

// The length prefix put before a message.
std::string Frame(std::string_view message);
// Takes the first whole frame off the front of `buffer` into `message`. False when no whole frame
// is there yet; `oversized` tells a frame that may never be taken.
bool TakeFrame(std::string* buffer, std::string* message, bool* oversized);

using Deadline = std::chrono::steady_clock::time_point;

// A connected, non-blocking stream socket to the endpoint at `path`, or -1.
int ConnectEndpoint(const std::string& path);
// Sends a whole frame holding `message`, waiting for the socket (never spinning) until `deadline`.
// False when the peer is gone, or at the deadline.
bool SendMessage(int fd, std::string_view message, Deadline deadline);
// Waits until `deadline` for one whole frame and gives its message. False when the peer is gone,
// sent a frame that is too long, or at the deadline.
bool ReceiveMessage(int fd, std::string* message, Deadline deadline);

}  // namespace pelicon::drivers::endpoint
