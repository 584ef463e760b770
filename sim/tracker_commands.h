#pragma once
// The commands the tracker's firmware knows: the length of each reply, the firmware from which it
// is known, and what it does to the settings.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "sim/tracker_settings.h"

namespace pelicon::sim {

// The acknowledgement of a setting taken, and the answer of one refused.
inline constexpr std::string_view kAccepted = "SET_OK";
inline constexpr std::string_view kRefused = "SET_ER";

struct CommandInfo;

// What a command works on: the settings and the firmware's own version text.
struct Firmware {
  TrackerSettings& settings;
  std::string_view version;
};

// Carries out a command with its arguments (the bytes between the first comma and the "$") and
// gives its reply.
using CommandHandler = std::string (*)(const CommandInfo& command, std::string_view arguments,
                                       Firmware& firmware);

struct CommandInfo {
  std::string_view name;     // the text before the first comma or the "$"
  std::size_t reply_length;  // bytes in every reply to it
  int since_version;         // lowest firmware number (major * 10 + minor) that knows it
  bool takes_arguments;      // SET commands have a comma and arguments, GET commands none
  bool acknowledged;         // answered "SET_OK" when the setting is taken
  CommandHandler run;
};

// Every command, reading ones first.
std::span<const CommandInfo> CommandTable();

// The command of that name, or null for a name the firmware does not know.
const CommandInfo* FindCommand(std::string_view name);

// The answer to a command the firmware will not carry out: "SET_ER" for acknowledged commands,
// "ERROR" fitted to the reply for the others.
std::string RefusalFor(const CommandInfo& command);

}  // namespace pelicon::sim
