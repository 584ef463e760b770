#include "device/read_operation.h"

#include <functional>
#include <string>
#include <string_view>

#include "device/exchange.h"
#include "device/reply_parse.h"
#include "device/status_texts.h"
#include "text/cp1251.h"

namespace pelicon::device {
namespace {

using config::CheckMode;
using config::InputMode;
using config::TrackerFields;

using text::Cp1251;
using text::Cp1251String;

constexpr std::uint16_t kUnset16 = 0xFFFF;
constexpr std::uint32_t kUnset32 = 0xFFFFFFFF;

bool StartsWithEmpty(std::string_view reply) { return PrefixEquals(reply, "EMPTY", 5); }

// The setting steps, in the order the tracker is asked.
struct SettingStep {
  int min_version;
  const char* command;
  std::uint32_t reply_size;
  RetryPauses pauses;
  const char* error;  // UTF-8 source text
  bool stops;
  // Whether the received bytes count as the reply (default: all of them arrived).
  std::function<bool(std::string_view)> counts;
  // Takes the reply into the fields; sets `not_configured` for a setting never set.
  std::function<void(std::string_view reply, TrackerFields& fields, Feedback& feedback,
                     bool& not_configured)>
      take;
};

constexpr RetryPauses kUsual{};
constexpr RetryPauses kShort{50, true, 0};
constexpr RetryPauses kNoPauseAfterLast{100, false, 0};
constexpr RetryPauses kSlow{100, true, 100};

std::function<bool(std::string_view)> Matches(const char* form) {
  return [form](std::string_view received) { return MatchTwoNumbers(received, form).has_value(); };
}

// A text reply: EMPTY leaves the field (or empties it), otherwise the text up to `max` characters.
auto TextInto(Cp1251String TrackerFields::*field, std::size_t max, bool empty_clears,
              bool empty_is_unconfigured) {
  return [=](std::string_view reply, TrackerFields& fields, Feedback&, bool& not_configured) {
    if (StartsWithEmpty(reply)) {
      if (empty_clears) (fields.*field).clear();
      if (empty_is_unconfigured) not_configured = true;
      return;
    }
    fields.*field = Cp1251String(TextUpTo(reply, max));
  };
}

// A 16-bit number; all ones means never set.
auto Number16Into(Cp1251String TrackerFields::*field, bool beep) {
  return [=](std::string_view reply, TrackerFields& fields, Feedback& feedback,
             bool& not_configured) {
    const std::uint16_t value = LittleEndian16(reply);
    if (value == kUnset16) {
      if (beep) feedback.Tone(500, 50);
      not_configured = true;
      return;
    }
    fields.*field = Cp1251String(std::to_string(value));
  };
}

void TakeServer(std::string_view reply, TrackerFields& fields, Feedback&, bool& not_configured) {
  if (StartsWithEmpty(reply)) {
    not_configured = true;
    return;
  }
  const auto parts = QuotedFields(reply, {19, 9});
  fields.server_address = Cp1251String(parts[0]);
  fields.server_port = Cp1251String(parts[1]);
}

void TakeApn(std::string_view reply, TrackerFields& fields, Feedback&, bool& not_configured) {
  if (StartsWithEmpty(reply)) {
    not_configured = true;
    return;
  }
  const auto parts = QuotedFields(reply, {29, 19, 19});
  fields.apn = Cp1251String(parts[0]);
  fields.apn_user = Cp1251String(parts[1] == "(null)" ? std::string() : parts[1]);
  fields.apn_password = Cp1251String(parts[2] == "(null)" ? std::string() : parts[2]);
}

void TakePeriodSend(std::string_view reply, TrackerFields& fields, Feedback& feedback,
                    bool& not_configured) {
  const std::uint32_t value = LittleEndian32(reply);
  if (value == kUnset32) {
    feedback.Tone(500, 50);
    not_configured = true;
    return;
  }
  fields.sending_period = Cp1251String(std::to_string(static_cast<std::int32_t>(value)));
}

void TakeCounters(std::string_view reply, TrackerFields& fields, Feedback&, bool&) {
  const auto flags = MatchTwoNumbers(reply, "NCOUNT=%d,%d");
  fields.input1_mode = CheckMode(fields.input1_mode, InputMode::kCumulative, flags->first <= 0);
  fields.input2_mode = CheckMode(fields.input2_mode, InputMode::kCumulative, flags->second <= 0);
}

void TakePeriodic(std::string_view reply, TrackerFields& fields, Feedback&, bool&) {
  const auto flags = MatchTwoNumbers(reply, "NTEMP=%d,%d");
  fields.input1_mode = CheckMode(fields.input1_mode, InputMode::kPeriodic, flags->first <= 0);
  fields.input2_mode = CheckMode(fields.input2_mode, InputMode::kPeriodic, flags->second <= 0);
}

void TakeRate(std::string_view reply, TrackerFields& fields, Feedback&, bool& not_configured) {
  const std::uint16_t value = LittleEndian16(reply);  // the low 16 bits of the 4-byte reply
  if (value == kUnset16) {
    not_configured = true;
    return;
  }
  fields.recording_period = Cp1251String(std::to_string(value));
}

void TakePin(std::string_view reply, TrackerFields& fields, Feedback&, bool& not_configured) {
  if (PrefixEquals(reply, "EMPT", 4)) {
    fields.pin.clear();
    not_configured = true;
    return;
  }
  fields.pin = Cp1251String(TextUpTo(reply, 4));
}

void TakeWriteMethod(std::string_view reply, TrackerFields& fields, Feedback&, bool&) {
  fields.write_method = PrefixEquals(reply, "NDIST=1", 7) ? 0 : 1;
}

const std::vector<SettingStep>& SettingSteps() {
  static const std::vector<SettingStep> steps = {
      {0, "GSM_GET_IP_PORT$", 30, kUsual, "Ошибка чтения IP и порта сервера", true, {}, TakeServer},
      {0, "GSM_GET_APN$", 80, kUsual, "Ошибка чтения точки доступа", true,
       [](std::string_view r) { return r.size() == 80 || r.size() == 40; }, TakeApn},
      {0, "FL_GET_RATE$", 4, kUsual, "Ошибка чтения периода записи", true, {}, TakeRate},
      {0, "GSM_GET_PERIODSEND$", 4, kUsual, "Ошибка чтения периода отправки", true, {},
       TakePeriodSend},
      {30, "FL_GET_ADD_R$", 2, kUsual, "Ошибка чтения периода записи аналоговых входов", true, {},
       Number16Into(&TrackerFields::analog_period, true)},
      {33, "FL_GET_NCOUNT$", 10, kShort, "Ошибка чтения флагов", true, Matches("NCOUNT=%d,%d"),
       TakeCounters},
      {36, "FL_GET_NTEMP$", 9, kShort, "Ошибка чтения флагов", true, Matches("NTEMP=%d,%d"),
       TakePeriodic},
      {30, "FL_GET_COUNT_R$", 2, kUsual, "Ошибка чтения периода записи счётчиков", true, {},
       Number16Into(&TrackerFields::counter_period, true)},
      {0, "GSM_GET_PIN$", 4, kUsual, "Ошибка чтения пин-кода", true, {}, TakePin},
      {0, "GSM_GET_PASSWORD$", 8, kNoPauseAfterLast, "Ошибка чтения пароля", true, {},
       TextInto(&TrackerFields::server_password, 8, false, true)},
      {33, "GSM_GET_AKKNUM$", 16, kSlow, "Ошибка чтения дополнительного номера телефона", true, {},
       TextInto(&TrackerFields::battery_phone, 16, false, false)},
      {36, "GSM_GET_TELUP1$", 16, kSlow, "Ошибка чтения дополнительного номера телефона", true, {},
       TextInto(&TrackerFields::answer_phone1, 16, false, false)},
      {36, "GSM_GET_TELUP2$", 16, kSlow, "Ошибка чтения дополнительного номера телефона", true, {},
       TextInto(&TrackerFields::answer_phone2, 16, false, false)},
      {0, "GSM_GET_TELNUM$", 20, kUsual, "Ошибка чтения номера телефона", false, {},
       TextInto(&TrackerFields::phone, 19, true, false)},
      {0, "FL_GET_NDIST$", 7, kUsual, "Ошибка чтения способа записи", false, {}, TakeWriteMethod},
  };
  return steps;
}

std::optional<int> ParseVersion(std::string_view reply) {
  auto numbers = MatchTwoNumbers(reply, "RIZE-%d.%dg");
  if (!numbers) numbers = MatchTwoNumbers(reply, "REDA-%d.%dg");
  if (!numbers) return std::nullopt;
  return numbers->first * 10 + numbers->second;
}

}  // namespace

VersionGates GatesFor(int firmware_version) {
  return VersionGates{firmware_version >= 21, firmware_version >= 30, firmware_version >= 33,
                      firmware_version >= 36};
}

ReadOutcome ReadConfiguration(Link& link, Clock& clock, Feedback& feedback, TrackerFields& fields) {
  ReadOutcome outcome;
  if (!link.OpenLink()) {
    ShowRed(feedback,
            Cp1251(OpenFailureText(link.LastOpenStatus(), "Ошибка при открытии порта USB")));
    return outcome;
  }

  StepRequest version_request{[] { return Cp1251String("FL_READ_VERSION$"); }, 10, {}, kUsual};
  const auto version_reply = RunStep(link, clock, version_request);
  if (!version_reply) {
    ShowRed(feedback, Cp1251("Ошибка чтения версии устройства"));
    link.CloseLink();
    return outcome;
  }
  const auto version = ParseVersion(*version_reply);
  if (!version) {
    ShowRed(feedback, Cp1251("Неизвестная версия"));
    link.CloseLink();
    return outcome;
  }
  outcome.firmware_version = *version;
  feedback.SetStatus(Cp1251String(link.CommandText));

  if (fields.skip_reading) {
    feedback.SetStatusColor(StatusColor::kBlack);
    feedback.SetStatus(Cp1251("Параметры не были считаны"));
    link.CloseLink();
    outcome.ok = true;
    return outcome;
  }

  bool not_configured = false;
  for (const SettingStep& step : SettingSteps()) {
    if (*version < step.min_version) continue;
    const StepRequest request{[&step] { return Cp1251String(step.command); }, step.reply_size,
                              step.counts, step.pauses};
    const auto reply = RunStep(link, clock, request);
    if (!reply) {
      ShowRed(feedback, Cp1251(step.error));
      if (step.stops) {
        link.CloseLink();
        return outcome;
      }
      continue;
    }
    step.take(*reply, fields, feedback, not_configured);
    if (std::string_view(step.command) == "FL_GET_NDIST$") outcome.write_method_read = true;
    feedback.SetStatus(Cp1251String(link.CommandText));
  }
  link.CloseLink();

  // An input without a counter mode is an ordinary input.
  if (fields.input1_mode == InputMode::kNone) fields.input1_mode = InputMode::kNormal;
  if (fields.input2_mode == InputMode::kNone) fields.input2_mode = InputMode::kNormal;

  feedback.SetStatusColor(StatusColor::kBlack);
  if (!not_configured) {
    feedback.SetStatus(Cp1251("Данные успешно считаны из устройства"));
  } else {
    feedback.SetStatusColor(StatusColor::kRed);
    feedback.SetStatusPointSize(12);
    feedback.SetStatus(Cp1251(
        "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\""));
    feedback.Tone(550, 100);
    feedback.SetStatusColor(StatusColor::kBlack);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace pelicon::device
