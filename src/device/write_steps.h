#pragma once
// The writing sequence as data: one step per command, in the order they are sent. Each step names
// the settings it sends, so whether a firmware version gets it (the settings' declarations tell)
// and what is checked before a write (write_validation.h) follow from the step itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "device/exchange.h"
#include "text/cp1251.h"

namespace pelicon::device {

// The give-up message of most steps.
inline constexpr std::string_view kSendFailed = "Ошибка отправки данных устройству";

// How one directive of a command is filled.
enum class Put : std::uint8_t {
  kText,             // "%s": the setting's text as it stands
  kNumberOrUnset,    // "%s": the setting's text; the byte 0xFF in its place when it is empty
  kInputFlags,       // "%c": an input's flags byte, from its GPRS, SMS and trigger settings
  kZeroWhenOn,       // "%d": 0 when the flag is on, otherwise 1
  kOneOnFirstEntry,  // "%d": 1 when the list is on its first entry, otherwise 0
};

// The value of one directive and the settings it is made of.
struct CommandValue {
  Put put;
  std::array<config::SettingId, 3> settings;
  std::size_t count = 1;
  std::span<const config::SettingId> Settings() const { return {settings.data(), count}; }
};

constexpr CommandValue Text(config::SettingId id) { return {Put::kText, {id, id, id}}; }
constexpr CommandValue NumberOrUnset(config::SettingId id) {
  return {Put::kNumberOrUnset, {id, id, id}};
}
constexpr CommandValue InputFlagsOf(config::SettingId gprs, config::SettingId sms,
                                    config::SettingId trigger) {
  return {Put::kInputFlags, {gprs, sms, trigger}, 3};
}
constexpr CommandValue ZeroWhenOn(config::SettingId id) { return {Put::kZeroWhenOn, {id, id, id}}; }
constexpr CommandValue OneOnFirstEntry(config::SettingId id) {
  return {Put::kOneOnFirstEntry, {id, id, id}};
}

// How a complete reply is judged.
enum class Reply : std::uint8_t {
  kAnything,  // any reply of the full length is accepted
  kSetOk,     // only "SET_OK" is accepted; anything else is a refusal
};

// What the status line shows once a reply is accepted.
enum class Shown : std::uint8_t {
  kReplyText,   // the reply as text, at most 6 characters
  kOne,         // "1"
  kFirstByte,   // the first byte as a number from 0 to 255
  kSigned32,    // the 4 bytes as a signed little-endian number
  kUnsigned16,  // the 2 bytes as an unsigned little-endian number
  kCommand,     // the command just sent
};

// What is done before a step is sent.
enum class Before : std::uint8_t {
  kNothing,
  kFillServerPassword,  // the server password is filled with blanks to 8 characters, in its field
  kRecordDevice,        // the tracker is recorded in the database and the database saved
};

struct WriteStep {
  // ASCII, with "%s", "%c" and "%d" directives; a "%s" between double quotes is sent quoted.
  std::string_view format;
  std::vector<CommandValue> values = {};  // one per directive, in order
  std::uint32_t reply_size = 0;
  Reply reply = Reply::kAnything;
  std::string_view refusal = {};    // UTF-8: shown in red when a complete reply is refused
  bool refusal_adds_reply = false;  // the reply's text follows the refusal, without a separator
  Then on_refusal = Then::kGoOn;
  std::string_view give_up = kSendFailed;  // UTF-8: shown in red after ten incomplete replies
  Then on_give_up = Then::kStop;
  Shown shown = Shown::kReplyText;
  Before before = Before::kNothing;
};

// Every step of a write, in the order they are sent.
const std::vector<WriteStep>& WriteSteps();

// The firmware version from which a step is sent: that of the settings it sends (always for a step
// that sends none).
int SinceVersion(const WriteStep& step);

// The command of a step for `fields`.
text::Cp1251String Compose(const WriteStep& step, const config::TrackerFields& fields);

// The input flags byte of one input: GPRS and SMS reporting and the trigger level entry (-1: none).
unsigned char InputFlags(bool gprs, bool sms, int trigger_entry);

// A text setting as a command sends it.
struct SentText {
  config::SettingId setting;
  bool quoted;  // between double quotes
};

// Every text the steps send to a tracker with this firmware version, in the order they are sent.
std::vector<SentText> SentTexts(std::span<const WriteStep> steps, int firmware_version);

// Every setting the steps send to a tracker with this firmware version, each once, in the order of
// the declarations.
std::vector<config::SettingId> SentSettings(std::span<const WriteStep> steps, int firmware_version);

// How a setting is put into the command that sends it; nothing when no step sends it.
std::optional<Put> PutOf(std::span<const WriteStep> steps, config::SettingId id);

}  // namespace pelicon::device
