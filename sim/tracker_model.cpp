/*
 * Simulates the tracker end of the link. Receive gathers host bytes up to each "$", logs the
 * finished command and passes it to Execute. Execute looks the command up, applies any scripted
 * fault and appends the reply to a queue that Send drains. Wire time grows with every byte
 * received, and with the latency and bytes of each non-empty reply. UnplugAfter sets a countdown
 * of commands, which Receive lowers after each one it executes.
 */
#include "sim/tracker_model.h"

#include <algorithm>

#include "sim/reply_forms.h"
#include "sim/tracker_commands.h"

namespace pelicon::sim {
namespace {

constexpr std::size_t kVersionReplyLength = 10;

// The digits around the "." after the "-" of "RIZE-3.6g".
int FirmwareNumber(std::string_view version) {
  const std::size_t dash = version.find('-');
  if (dash == std::string_view::npos) return 0;
  std::size_t i = dash + 1;
  // Reads decimal digits from position i and moves i past them; false when none were there.
  auto digits = [&](int* value) {
    const std::size_t start = i;
    for (*value = 0; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i) {
      *value = *value * 10 + (version[i] - '0');
    }
    return i > start;
  };
  int major = 0;
  int minor = 0;
  if (!digits(&major) || i >= version.size() || version[i++] != '.' || !digits(&minor)) return 0;
  return major * 10 + minor;
}

}  // namespace

TrackerModel::TrackerModel(TrackerSetup setup)
    : setup_(std::move(setup)),
      firmware_number_(FirmwareNumber(setup_.version)),
      version_reply_(Fit(setup_.version, kVersionReplyLength)) {
  // Otherwise every optional setting starts empty, as after a memory clear.
  if (setup_.filled) settings_ = FilledSettings(setup_.serial);
}

void TrackerModel::Receive(std::string_view bytes) {
  // All incoming bytes count toward wire time, including those of a command left unfinished.
  wire_time_us_ += bytes.size() * kByteTimeUs;
  for (char byte : bytes) {
    input_.push_back(byte);
    if (byte != '$') continue;
    std::string command;
    // Swapping hands the bytes over, "$" included, and leaves input_ empty for the next command.
    command.swap(input_);
    received_.push_back(command);
    Execute(command);
    // A count of -1 never changes, so the tracker stays plugged in. Only a positive count falls,
    // stopping at 0, which means leaving.
    if (commands_left_ > 0) --commands_left_;
  }
}

void TrackerModel::Execute(const std::string& command) {
  // Receive calls this only with text ending in "$", so the size is at least 1.
  const std::string_view text(command.data(), command.size() - 1);  // without the "$"
  const std::size_t comma = text.find(',');
  const std::string_view name = text.substr(0, comma);
  const std::string_view arguments =
      comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);

  const CommandInfo* info = FindCommand(name);
  // A command is known only if it exists, the firmware is recent enough, and a comma is present
  // exactly when the command takes arguments.
  const bool known = info != nullptr && firmware_number_ >= info->since_version &&
                     info->takes_arguments == (comma != std::string_view::npos);
  // The fault occurrence is used up even when the command is unknown.
  const std::optional<Fault> fault = faults_.Take(name);
  const bool carried_out =
      known &&
      (!fault || (fault->kind != FaultKind::kSilence && fault->kind != FaultKind::kRefusal));
  std::string reply;
  if (carried_out) {
    Firmware firmware{settings_, version_reply_};
    reply = info->run(*info, arguments, firmware);
  }
  if (fault) {
    switch (fault->kind) {
      case FaultKind::kSilence:
        break;
      case FaultKind::kShortReply:
        // The min keeps the size from wrapping. A 10-byte reply with 15 bytes missing becomes
        // empty.
        reply.resize(reply.size() - std::min(fault->missing, reply.size()));
        break;
      case FaultKind::kGarbage:
        reply = GarbageBytes(reply.size());
        break;
      case FaultKind::kRefusal:
        // An unknown command gets no refusal and stays silent.
        if (known) reply = RefusalFor(*info);
        break;
      case FaultKind::kCustomReply:
        // This replaces the reply even for an unknown command.
        reply = fault->bytes;
        break;
    }
  }
  // An empty reply adds no latency and queues nothing.
  if (reply.empty()) return;
  wire_time_us_ += kReplyLatencyUs + reply.size() * kByteTimeUs;
  replies_ += reply;
}

std::string TrackerModel::Send(std::size_t most) {
  const std::size_t count = std::min(most, replies_.size());
  std::string out = replies_.substr(0, count);
  replies_.erase(0, count);
  return out;
}

void TrackerModel::Purge(bool host_bound, bool device_bound) {
  if (host_bound) replies_.clear();
  if (device_bound) input_.clear();
}

void TrackerModel::InjectFault(std::string_view command, Fault fault, int times) {
  faults_.Add(command, std::move(fault), times);
}

// A negative count is treated as 0: the tracker is leaving at once.
void TrackerModel::UnplugAfter(int commands) { commands_left_ = std::max(commands, 0); }

}  // namespace pelicon::sim
