/*
 * Describes the write as a table of commands and turns a step plus the window's fields into
 * command text. Each step pairs a printf-like format with values, each of which says how one or
 * more settings become an argument. Compose builds those arguments and hands them to
 * FormatCommand. The same table tells other code which firmware version a step needs, which
 * settings and texts are sent and whether between quotes, and how a setting is put.
 */
#include "device/write_steps.h"

#include <algorithm>
#include <string>

#include "config/setting_values.h"
#include "device/command_format.h"

namespace pelicon::device {
namespace {

using config::SettingId;
using S = config::SettingId;

// An empty number is sent as this one byte instead of as an empty argument.
constexpr char kUnsetNumber = '\xFF';

text::Cp1251String TextOf(const config::TrackerFields& fields, SettingId id) {
  // std::get throws std::bad_variant_access when the setting holds another type, so each Put must
  // be used only with settings of the matching kind.
  return std::get<text::Cp1251String>(config::GetSetting(fields, id));
}

bool FlagOf(const config::TrackerFields& fields, SettingId id) {
  return std::get<bool>(config::GetSetting(fields, id));
}

std::int32_t EntryOf(const config::TrackerFields& fields, SettingId id) {
  return std::get<std::int32_t>(config::GetSetting(fields, id));
}

CommandArg ArgumentOf(const CommandValue& value, const config::TrackerFields& fields) {
  // Every kind but kInputFlags reads only the first setting. kInputFlags takes three, in the order
  // GPRS flag, SMS flag, trigger entry.
  const SettingId id = value.settings[0];
  switch (value.put) {
    case Put::kText:
      return TextOf(fields, id);
    case Put::kNumberOrUnset: {
      text::Cp1251String number = TextOf(fields, id);
      return number.empty() ? text::Cp1251String(std::string(1, kUnsetNumber)) : number;
    }
    case Put::kInputFlags:
      return RawByte{InputFlags(FlagOf(fields, value.settings[0]),
                                FlagOf(fields, value.settings[1]),
                                EntryOf(fields, value.settings[2]))};
    case Put::kZeroWhenOn:
      // A flag that is on is sent as 0, and one that is off as 1.
      return std::int32_t{FlagOf(fields, id) ? 0 : 1};
    case Put::kOneOnFirstEntry:
      // Only the first entry (0) sends 1; any other entry sends 0.
      return std::int32_t{EntryOf(fields, id) == 0 ? 1 : 0};
  }
  return std::int32_t{0};
}

// Whether the directive that begins at `at` stands between double quotes.
bool Quoted(std::string_view format, std::size_t at) {
  // Looks at the character just before the '%' and the one just after its letter. In A,"%s"$ the
  // directive at 3 is quoted. This assumes two-character directives.
  return at > 0 && format[at - 1] == '"' && at + 2 < format.size() && format[at + 2] == '"';
}

// Where each directive of a format begins.
std::vector<std::size_t> Directives(std::string_view format) {
  std::vector<std::size_t> at;
  // A doubled "%%" is a literal percent and is skipped whole. For "GSM_SET_SMS,1,%c%s$" the result
  // is {14, 16}.
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] != '%') at.push_back(i);
    ++i;
  }
  return at;
}

}  // namespace

const std::vector<WriteStep>& WriteSteps() {
  // Built once, on the first call, and its order is the order of the write. The password fill runs
  // just before the password step, so the padded text is both composed and kept. The last step
  // runs only after the tracker has been recorded.
  static const std::vector<WriteStep> steps = {
      {.format = "GSM_SET_IP_PORT,\"%s\",\"%s\"$",
       .values = {Text(S::kServerAddress), Text(S::kServerPort)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка настройки данных о сервере:",
       .refusal_adds_reply = true,
       .on_refusal = Then::kStop},
      {.format = "GSM_SET_APN,\"%s\",\"%s\",\"%s\"$",
       .values = {Text(S::kApn), Text(S::kApnUser), Text(S::kApnPassword)},
       .reply_size = 6},
      {.format = "GSM_SET_SMS,1,%c%s$",
       .values = {InputFlagsOf(S::kInput1Gprs, S::kInput1Sms, S::kInput1Trigger),
                  Text(S::kInput1Phone)},
       .reply_size = 6,
       .on_give_up = Then::kGoOn},
      {.format = "GSM_SET_SMS,2,%c%s$",
       .values = {InputFlagsOf(S::kInput2Gprs, S::kInput2Sms, S::kInput2Trigger),
                  Text(S::kInput2Phone)},
       .reply_size = 6,
       .on_give_up = Then::kGoOn},
      {.format = "GSM_SET_SERNUM,%s$", .values = {Text(S::kSerialNumber)}, .reply_size = 6},
      {.format = "GSM_SET_PIN,%s$",
       .values = {Text(S::kPin)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка установки PIN",
       .on_refusal = Then::kStop},
      {.format = "GSM_SET_TELNUM,%s$",
       .values = {Text(S::kPhone)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка установки телефонного номера",
       .on_give_up = Then::kGoOn},
      {.format = "GSM_SET_AKKNUM,%s$",
       .values = {NumberOrUnset(S::kBatteryPhone)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка установки дополнительного телефонного номера",
       .on_give_up = Then::kGoOn},
      {.format = "GSM_SET_TELUP1,%s$",
       .values = {NumberOrUnset(S::kAnswerPhone1)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка установки номера дозвона",
       .on_give_up = Then::kGoOn},
      {.format = "GSM_SET_TELUP2,%s$",
       .values = {NumberOrUnset(S::kAnswerPhone2)},
       .reply_size = 6,
       .reply = Reply::kSetOk,
       .refusal = "Ошибка установки номера дозвона",
       .on_give_up = Then::kGoOn},
      {.format = "FL_CHANGE_NTEMP,%d,%d$",
       .values = {ZeroWhenOn(S::kInput1Periodic), ZeroWhenOn(S::kInput2Periodic)},
       .reply_size = 9,
       .give_up = "Ошибка настройки входов",
       .shown = Shown::kOne},
      {.format = "GSM_SET_MAXPACKET,0$",
       .reply_size = 1,
       .on_give_up = Then::kGoOn,
       .shown = Shown::kOne},
      {.format = "FL_SET_RATE,%s,0$",
       .values = {Text(S::kRecordingPeriod)},
       .reply_size = 4,
       .shown = Shown::kFirstByte},
      {.format = "GSM_SET_PERIODSEND,%s$",
       .values = {Text(S::kSendingPeriod)},
       .reply_size = 4,
       .shown = Shown::kSigned32},
      {.format = "FL_SET_ADD_R,%s$",
       .values = {Text(S::kAnalogPeriod)},
       .reply_size = 2,
       .give_up = "Ошибка установки периода записи аналоговых данных",
       .shown = Shown::kUnsigned16},
      {.format = "FL_CHANGE_NCOUNT,%d,%d$",
       .values = {ZeroWhenOn(S::kInput1Cumulative), ZeroWhenOn(S::kInput2Cumulative)},
       .reply_size = 10,
       .give_up = "Ошибка установки периода входов счётчиков",
       .shown = Shown::kOne},
      {.format = "FL_SET_COUNT_R,%s$",
       .values = {Text(S::kCounterPeriod)},
       .reply_size = 2,
       .give_up = "Ошибка установки периода записи счётчиков",
       .shown = Shown::kUnsigned16},
      {.format = "GSM_SET_PASSWORD,%s$",
       .values = {Text(S::kServerPassword)},
       .reply_size = 6,
       .before = Before::kFillServerPassword},
      // Sent last, once the tracker is in the database; its acceptance ends the write.
      {.format = "FL_CHANGE_NDIST,%d$",
       .values = {OneOnFirstEntry(S::kWriteMethod)},
       .reply_size = 7,
       .shown = Shown::kCommand,
       .before = Before::kRecordDevice},
  };
  return steps;
}

int SinceVersion(const WriteStep& step) {
  // A step with no values, such as the fixed GSM_SET_MAXPACKET command, needs version 0 and is
  // sent to any tracker. Otherwise the newest setting it fills decides, so settings declared from
  // 0 and 3 give 3.
  int since = 0;
  for (const CommandValue& value : step.values) {
    for (const SettingId id : value.Settings()) {
      since = std::max(since, config::Declaration(id).since_version);
    }
  }
  return since;
}

text::Cp1251String Compose(const WriteStep& step, const config::TrackerFields& fields) {
  std::vector<CommandArg> args;
  args.reserve(step.values.size());
  // Arguments follow the order of the values, which must match the order of the format's
  // directives.
  for (const CommandValue& value : step.values) args.push_back(ArgumentOf(value, fields));
  return FormatCommand(step.format, args);
}

unsigned char InputFlags(bool gprs, bool sms, int trigger_entry) {
  // Starts with all bits set, then clears bit 2 for GPRS, bit 1 for SMS and the bits of the
  // trigger entry. GPRS and SMS on with entry 1 give 0xF8.
  unsigned char flags = 0xFF;
  if (gprs) flags &= 0xFB;
  if (sms) flags &= 0xFD;
  flags &= static_cast<unsigned char>(~trigger_entry);
  return flags;
}

std::vector<SentText> SentTexts(std::span<const WriteStep> steps, int firmware_version) {
  std::vector<SentText> sent;
  for (const WriteStep& step : steps) {
    if (firmware_version < SinceVersion(step)) continue;
    const std::vector<std::size_t> directives = Directives(step.format);
    for (std::size_t i = 0; i < step.values.size(); ++i) {
      const CommandValue& value = step.values[i];
      // Only values sent as the setting's own text are listed; encoded flags and entries are left
      // out.
      if (value.put != Put::kText && value.put != Put::kNumberOrUnset) continue;
      // Value i is paired with directive i, which holds while each value fills exactly one
      // directive.
      const bool quoted = i < directives.size() && Quoted(step.format, directives[i]);
      sent.push_back({value.settings[0], quoted});
    }
  }
  return sent;
}

}  // namespace pelicon::device

namespace pelicon::device {

std::vector<config::SettingId> SentSettings(std::span<const WriteStep> steps, int firmware_version) {
  std::vector<config::SettingId> sent;
  // Declarations form the outer loop, and the first step that sends a setting breaks out, so each
  // setting appears once, in declaration order.
  for (const config::SettingDecl& setting : config::kSettings) {
    for (const WriteStep& step : steps) {
      if (firmware_version < SinceVersion(step)) continue;
      const bool sends = std::any_of(step.values.begin(), step.values.end(), [&](const auto& value) {
        const auto ids = value.Settings();
        return std::find(ids.begin(), ids.end(), setting.id) != ids.end();
      });
      if (sends) {
        sent.push_back(setting.id);
        break;
      }
    }
  }
  return sent;
}

std::optional<Put> PutOf(std::span<const WriteStep> steps, config::SettingId id) {
  // The firmware version is not checked here. The first step in table order that uses the setting
  // decides, even one a given tracker would not be sent.
  for (const WriteStep& step : steps) {
    for (const CommandValue& value : step.values) {
      const auto ids = value.Settings();
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) return value.put;
    }
  }
  return std::nullopt;
}

}  // namespace pelicon::device
