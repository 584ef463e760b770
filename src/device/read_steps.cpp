/*
 * Describes each read exchange as a ReadStep: the command, its reply length, what makes a reply
 * complete, its retry pauses, its error text, and a take function that turns the reply into field
 * values. ReadConfiguration runs the table in order. SinceVersion, AskedSettings and ReadCapacity
 * answer their questions from the same table, so a setting's version and capacity follow from the
 * step that reads it. The take functions write through SetSetting and raise ReadState's
 * not_configured flag on replies that the tracker marks as never set.
 */
#include "device/read_steps.h"

#include <algorithm>
#include <string>

#include "config/setting_values.h"
#include "device/reply_parse.h"

namespace pelicon::device {
namespace {

using config::SettingId;
using S = config::SettingId;
using text::Cp1251String;

// A reply of all ones in these widths means the setting was never set.
constexpr std::uint16_t kUnset16 = 0xFFFF;
constexpr std::uint32_t kUnset32 = 0xFFFFFFFF;

// Retries after 50 ms instead of 100 ms.
constexpr RetryPauses kShortPauses{.after_failure_ms = 50};
// Ten failures return without the final 100 ms pause.
constexpr RetryPauses kNoPauseAfterLast{.after_last = false};
// Adds 100 ms before each retry to the 100 ms after each failure, so attempts are 200 ms apart.
constexpr RetryPauses kSlowRetries{.before_retry_ms = 100};

// An empty reply: true when it was taken (the field kept or emptied, as the step says).
bool TakeEmpty(const ReadStep& step, std::string_view reply, ReadState& state) {
  // The marker is compared over its own length, so "EMPTY" matches a 30-byte reply that starts
  // with it; an empty marker never matches.
  if (step.empty_marker.empty() ||
      !PrefixEquals(reply, step.empty_marker, step.empty_marker.size())) {
    return false;
  }
  if (step.on_empty == OnEmpty::kClear) {
    for (const SettingId id : step.settings) config::SetSetting(state.fields, id, Cp1251String());
  }
  // Only steps with empty_is_unset make an empty reply count as not configured; the extra phone
  // steps keep or clear their fields without raising the flag.
  if (step.empty_is_unset) state.not_configured = true;
  return true;
}

// A number of all ones was never set.
void TakeUnset(const ReadStep& step, ReadState& state) {
  // The field stays untouched; steps with beep_when_unset also sound 500 Hz for 50 ms.
  if (step.beep_when_unset) state.feedback.Tone(500, 50);
  state.not_configured = true;
}

void PutText(ReadState& state, SettingId id, std::string text) {
  config::SetSetting(state.fields, id, Cp1251String(std::move(text)));
}

// Text up to the first NUL, at most the step's capacity.
void TakeText(const ReadStep& step, std::string_view reply, ReadState& state) {
  if (TakeEmpty(step, reply, state)) return;
  // With the PIN step's capacity of 4, at most four bytes are taken.
  PutText(state, step.settings[0], TextUpTo(reply, step.capacities[0]));
}

// Quoted fields, one per setting.
void TakeQuoted(const ReadStep& step, std::string_view reply, ReadState& state) {
  if (TakeEmpty(step, reply, state)) return;
  const std::vector<std::string> parts = QuotedFields(reply, step.capacities);
  // There is one quoted part per setting, each held to its capacity, for example server address 19
  // and port 9.
  for (std::size_t i = 0; i < step.settings.size(); ++i) PutText(state, step.settings[i], parts[i]);
}

// Quoted fields, where a user or password of "(null)" stands for none.
void TakeAccessPoint(const ReadStep& step, std::string_view reply, ReadState& state) {
  if (TakeEmpty(step, reply, state)) return;
  const std::vector<std::string> parts = QuotedFields(reply, step.capacities);
  for (std::size_t i = 0; i < step.settings.size(); ++i) {
    // Index 0 is the access point itself, so only the user and password turn "(null)" into an
    // empty field.
    PutText(state, step.settings[i], i > 0 && parts[i] == "(null)" ? std::string() : parts[i]);
  }
}

// The low 16 bits of the reply, unsigned.
void TakeNumber16(const ReadStep& step, std::string_view reply, ReadState& state) {
  const std::uint16_t value = LittleEndian16(reply);
  // An all-ones value leaves the field as it was, while a value of 60 becomes the text "60".
  if (value == kUnset16) return TakeUnset(step, state);
  PutText(state, step.settings[0], std::to_string(value));
}

// 32 bits, shown signed.
void TakeSigned32(const ReadStep& step, std::string_view reply, ReadState& state) {
  const std::uint32_t value = LittleEndian32(reply);
  if (value == kUnset32) return TakeUnset(step, state);
  // Shown signed, so 0xFFFFFFFE appears as -2; 0xFFFFFFFF never reaches this line.
  PutText(state, step.settings[0], std::to_string(static_cast<std::int32_t>(value)));
}

// Two flags by the numbers of the step's form: a flag is on for a number of 0 or less.
void TakeFlags(const ReadStep& step, std::string_view reply, ReadState& state) {
  const auto numbers = MatchTwoNumbers(reply, step.form);
  // A reply that does not fit the form leaves both flags as they were.
  if (!numbers) return;
  // NCOUNT=0,5 turns input 1's flag on and input 2's flag off.
  config::SetSetting(state.fields, step.settings[0], numbers->first <= 0);
  config::SetSetting(state.fields, step.settings[1], numbers->second <= 0);
}

// "NDIST=1": recording by time, the first entry; anything else: adaptive recording.
void TakeWriteMethod(const ReadStep& step, std::string_view reply, ReadState& state) {
  // The setting is an int32 list index: 0 when the first seven bytes are NDIST=1, and 1 otherwise.
  config::SetSetting(state.fields, step.settings[0],
                     std::int32_t{PrefixEquals(reply, "NDIST=1", 7) ? 0 : 1});
}

}  // namespace

const std::vector<ReadStep>& ReadSteps() {
  // Built once on the first call; its order is the read order and the order of the progress step
  // numbers.
  static const std::vector<ReadStep> steps = {
      {.command = "GSM_GET_IP_PORT$",
       .reply_size = 30,
       .error = "Ошибка чтения IP и порта сервера",
       .take = TakeQuoted,
       .settings = {S::kServerAddress, S::kServerPort},
       .capacities = {19, 9},
       .empty_marker = "EMPTY",
       .empty_is_unset = true},
      {.command = "GSM_GET_APN$",
       .reply_size = 80,
       .complete = Complete::kAllOrHalf,
       .error = "Ошибка чтения точки доступа",
       .take = TakeAccessPoint,
       .settings = {S::kApn, S::kApnUser, S::kApnPassword},
       .capacities = {29, 19, 19},
       .empty_marker = "EMPTY",
       .empty_is_unset = true},
      {.command = "FL_GET_RATE$",
       .reply_size = 4,
       .error = "Ошибка чтения периода записи",
       .take = TakeNumber16,
       .settings = {S::kRecordingPeriod}},
      {.command = "GSM_GET_PERIODSEND$",
       .reply_size = 4,
       .error = "Ошибка чтения периода отправки",
       .take = TakeSigned32,
       .settings = {S::kSendingPeriod},
       .beep_when_unset = true},
      {.command = "FL_GET_ADD_R$",
       .reply_size = 2,
       .error = "Ошибка чтения периода записи аналоговых входов",
       .take = TakeNumber16,
       .settings = {S::kAnalogPeriod},
       .beep_when_unset = true},
      {.command = "FL_GET_NCOUNT$",
       .reply_size = 10,
       .complete = Complete::kMatchesForm,
       .form = "NCOUNT=%d,%d",
       .pauses = kShortPauses,
       .error = "Ошибка чтения флагов",
       .take = TakeFlags,
       .settings = {S::kInput1Cumulative, S::kInput2Cumulative}},
      {.command = "FL_GET_NTEMP$",
       .reply_size = 9,
       .complete = Complete::kMatchesForm,
       .form = "NTEMP=%d,%d",
       .pauses = kShortPauses,
       .error = "Ошибка чтения флагов",
       .take = TakeFlags,
       .settings = {S::kInput1Periodic, S::kInput2Periodic}},
      {.command = "FL_GET_COUNT_R$",
       .reply_size = 2,
       .error = "Ошибка чтения периода записи счётчиков",
       .take = TakeNumber16,
       .settings = {S::kCounterPeriod},
       .beep_when_unset = true},
      {.command = "GSM_GET_PIN$",
       .reply_size = 4,
       .error = "Ошибка чтения пин-кода",
       .take = TakeText,
       .settings = {S::kPin},
       .capacities = {4},
       .empty_marker = "EMPT",
       .on_empty = OnEmpty::kClear,
       .empty_is_unset = true},
      {.command = "GSM_GET_PASSWORD$",
       .reply_size = 8,
       .pauses = kNoPauseAfterLast,
       .error = "Ошибка чтения пароля",
       .take = TakeText,
       .settings = {S::kServerPassword},
       .capacities = {8},
       .empty_marker = "EMPTY",
       .empty_is_unset = true},
      {.command = "GSM_GET_AKKNUM$",
       .reply_size = 16,
       .pauses = kSlowRetries,
       .error = "Ошибка чтения дополнительного номера телефона",
       .take = TakeText,
       .settings = {S::kBatteryPhone},
       .capacities = {16},
       .empty_marker = "EMPTY"},
      {.command = "GSM_GET_TELUP1$",
       .reply_size = 16,
       .pauses = kSlowRetries,
       .error = "Ошибка чтения дополнительного номера телефона",
       .take = TakeText,
       .settings = {S::kAnswerPhone1},
       .capacities = {16},
       .empty_marker = "EMPTY"},
      {.command = "GSM_GET_TELUP2$",
       .reply_size = 16,
       .pauses = kSlowRetries,
       .error = "Ошибка чтения дополнительного номера телефона",
       .take = TakeText,
       .settings = {S::kAnswerPhone2},
       .capacities = {16},
       .empty_marker = "EMPTY"},
      // The 20th byte of the phone number is dropped.
      {.command = "GSM_GET_TELNUM$",
       .reply_size = 20,
       .error = "Ошибка чтения номера телефона",
       .on_give_up = Then::kGoOn,
       .take = TakeText,
       .settings = {S::kPhone},
       .capacities = {19},
       .empty_marker = "EMPTY",
       .on_empty = OnEmpty::kClear},
      {.command = "FL_GET_NDIST$",
       .reply_size = 7,
       .error = "Ошибка чтения способа записи",
       .on_give_up = Then::kGoOn,
       .take = TakeWriteMethod,
       .settings = {S::kWriteMethod}},
  };
  return steps;
}

int SinceVersion(const ReadStep& step) {
  // A step needs the newest version that any of its settings needs; a step without settings needs
  // 0.
  int since = 0;
  for (const SettingId id : step.settings) {
    since = std::max(since, config::Declaration(id).since_version);
  }
  return since;
}

std::vector<config::SettingId> AskedSettings(int firmware_version) {
  std::vector<config::SettingId> asked;
  // Results follow the kSettings order, not the step order, with at most one entry for each
  // kSettings entry.
  for (const config::SettingDecl& setting : config::kSettings) {
    const bool is_asked = std::any_of(ReadSteps().begin(), ReadSteps().end(), [&](const ReadStep& step) {
      return firmware_version >= SinceVersion(step) &&
             std::find(step.settings.begin(), step.settings.end(), setting.id) != step.settings.end();
    });
    if (is_asked) asked.push_back(setting.id);
  }
  return asked;
}

std::optional<std::size_t> ReadCapacity(config::SettingId id) {
  for (const ReadStep& step : ReadSteps()) {
    // Only steps that give capacities can answer, so numeric settings give nothing; kPin gives 4
    // and kServerPort gives 9.
    for (std::size_t i = 0; i < step.settings.size() && i < step.capacities.size(); ++i) {
      if (step.settings[i] == id) return step.capacities[i];
    }
  }
  return std::nullopt;
}

bool Counts(const ReadStep& step, std::string_view received) {
  switch (step.complete) {
    case Complete::kAllBytes:
      return received.size() == step.reply_size;
    case Complete::kAllOrHalf:
      // The access point reply counts at either 80 or 40 bytes.
      return received.size() == step.reply_size || received.size() == step.reply_size / 2;
    case Complete::kMatchesForm:
      // Length is not checked: any received bytes that fit the form count, even if there are fewer
      // than reply_size.
      return MatchTwoNumbers(received, step.form).has_value();
  }
  return false;
}

}  // namespace pelicon::device
