#pragma once
// The reading sequence as data: one step per setting command, in the order the tracker is asked.
// Each step names the settings its reply fills, so whether a firmware version is asked (the
// settings' declarations tell) follows from the step itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "device/exchange.h"
#include "device/feedback.h"

namespace pelicon::device {

// What a reply is taken into.
struct ReadState {
  config::TrackerFields& fields;
  Feedback& feedback;
  // Some setting was never set in the tracker (an empty marker or an all-ones number).
  bool not_configured = false;
};

struct ReadStep;
// Takes a reply into the settings of its step.
using Take = void (*)(const ReadStep& step, std::string_view reply, ReadState& state);

// When the bytes received count as the reply.
enum class Complete : std::uint8_t {
  kAllBytes,     // all reply_size bytes arrived
  kAllOrHalf,    // all of them, or exactly half (an access point without user and password)
  kMatchesForm,  // they match `form` with both its numbers
};

// What an empty reply (one that starts with `empty_marker`) does to the field.
enum class OnEmpty : std::uint8_t { kKeep, kClear };

struct ReadStep {
  std::string_view command;
  std::uint32_t reply_size = 0;
  Complete complete = Complete::kAllBytes;
  // For kMatchesForm, and the form of a pair of flags: "NCOUNT=%d,%d".
  std::string_view form = {};
  RetryPauses pauses = {};
  std::string_view error = {};  // UTF-8: shown in red after ten failed attempts
  Then on_give_up = Then::kStop;
  Take take = nullptr;
  // The settings the reply fills, in the order of its values.
  std::vector<config::SettingId> settings = {};
  // The longest text each value may give (quoted fields, or the one text of a text reply).
  std::vector<std::size_t> capacities = {};
  // A reply that starts with it holds no value.
  std::string_view empty_marker = {};
  OnEmpty on_empty = OnEmpty::kKeep;
  // An empty reply, or a number of all ones, means the setting was never set.
  bool empty_is_unset = false;
  // An all-ones number also sounds 500 Hz for 50 ms.
  bool beep_when_unset = false;
};

// Every setting step of a read, in the order the tracker is asked.
const std::vector<ReadStep>& ReadSteps();

// The firmware version from which a step is asked: that of the settings it fills.
int SinceVersion(const ReadStep& step);

// Every setting a read asks a tracker with this firmware version for, each once, in the order of the
// declarations.
std::vector<config::SettingId> AskedSettings(int firmware_version);

// The longest text a read takes for a setting; nothing for a setting whose reply is no text.
std::optional<std::size_t> ReadCapacity(config::SettingId id);

// Whether the received bytes count as the step's reply.
bool Counts(const ReadStep& step, std::string_view received);

}  // namespace pelicon::device
