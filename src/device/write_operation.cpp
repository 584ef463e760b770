#include "device/write_operation.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/command_format.h"
#include "device/exchange.h"
#include "device/reply_parse.h"
#include "device/status_texts.h"
#include "device/write_validation.h"
#include "text/cp1251.h"

namespace pelicon::device {
namespace {

using config::CheckMode;
using config::InputMode;
using config::TrackerFields;

using text::Cp1251;
using text::Cp1251String;

constexpr const char* kGiveUp = "Ошибка отправки данных устройству";
constexpr unsigned char kEmptyNumber = 0xFF;

// How one setting command is composed and its reply judged.
struct WriteStep {
  int min_version;
  std::function<Cp1251String(const TrackerFields&)> compose;
  std::uint32_t reply_size;
  bool needs_set_ok;        // the reply must be "SET_OK"
  const char* refusal;      // UTF-8; shown when a complete reply is not accepted
  bool refusal_shows_reply; // the reply text follows the refusal message
  bool stop_on_refusal;
  const char* give_up;      // UTF-8; shown after ten incomplete replies
  bool stop_on_give_up;
  // The status text once the reply is accepted.
  std::function<Cp1251String(std::string_view reply)> accepted;
};

Cp1251String ReplyText(std::string_view reply) { return Cp1251String(TextUpTo(reply, 6)); }
Cp1251String One(std::string_view) { return Cp1251String("1"); }
Cp1251String FirstByte(std::string_view reply) {
  return Cp1251String(std::to_string(reply.empty() ? 0 : static_cast<unsigned char>(reply[0])));
}
Cp1251String Signed32(std::string_view reply) {
  return Cp1251String(std::to_string(static_cast<std::int32_t>(LittleEndian32(reply))));
}
Cp1251String Unsigned16(std::string_view reply) {
  return Cp1251String(std::to_string(LittleEndian16(reply)));
}

std::function<Cp1251String(const TrackerFields&)> Text(
    const char* format, std::vector<Cp1251String TrackerFields::*> args) {
  return [format, args](const TrackerFields& f) {
    std::vector<CommandArg> values;
    for (auto field : args) values.emplace_back(f.*field);
    return FormatCommand(format, values);
  };
}

// A phone number that is sent as the single byte 0xFF when empty.
std::function<Cp1251String(const TrackerFields&)> NumberOrEmpty(
    const char* name, Cp1251String TrackerFields::*field) {
  return [name, field](const TrackerFields& f) {
    const Cp1251String text = FormatCommand(std::string(name) + ",%s$", {f.*field});
    if (!(f.*field).empty()) return text;
    return FormatCommand(std::string(name) + ",%c$", {RawByte{kEmptyNumber}});
  };
}

std::function<Cp1251String(const TrackerFields&)> Inputs(int input) {
  return [input](const TrackerFields& f) {
    const unsigned char flags = input == 1
                                    ? InputFlags(f.input1_gprs, f.input1_sms, f.input1_trigger)
                                    : InputFlags(f.input2_gprs, f.input2_sms, f.input2_trigger);
    const std::string format = "GSM_SET_SMS," + std::to_string(input) + ",%c%s$";
    return FormatCommand(format, {RawByte{flags}, input == 1 ? f.input1_phone : f.input2_phone});
  };
}

std::function<Cp1251String(const TrackerFields&)> Modes(const char* format, InputMode mode) {
  return [format, mode](const TrackerFields& f) {
    return FormatCommand(format, {std::int32_t{f.input1_mode == mode ? 0 : 1},
                                  std::int32_t{f.input2_mode == mode ? 0 : 1}});
  };
}

// Steps 1 to 17 and 19, in the order they are sent.
std::vector<WriteStep> SettingSteps() {
  using F = TrackerFields;
  return {
      {0, Text("GSM_SET_IP_PORT,\"%s\",\"%s\"$", {&F::server_address, &F::server_port}), 6, true,
       "Ошибка настройки данных о сервере:", true, true, kGiveUp, true, ReplyText},
      {0, Text("GSM_SET_APN,\"%s\",\"%s\",\"%s\"$", {&F::apn, &F::apn_user, &F::apn_password}), 6,
       false, nullptr, false, false, kGiveUp, true, ReplyText},
      {0, Inputs(1), 6, false, nullptr, false, false, kGiveUp, false, ReplyText},
      {0, Inputs(2), 6, false, nullptr, false, false, kGiveUp, false, ReplyText},
      {0, Text("GSM_SET_SERNUM,%s$", {&F::serial_number}), 6, false, nullptr, false, false, kGiveUp,
       true, ReplyText},
      {0, Text("GSM_SET_PIN,%s$", {&F::pin}), 6, true, "Ошибка установки PIN", false, true, kGiveUp,
       true, ReplyText},
      {0, Text("GSM_SET_TELNUM,%s$", {&F::phone}), 6, true, "Ошибка установки телефонного номера",
       false, false, kGiveUp, false, ReplyText},
      {33, NumberOrEmpty("GSM_SET_AKKNUM", &F::battery_phone), 6, true,
       "Ошибка установки дополнительного телефонного номера", false, false, kGiveUp, false,
       ReplyText},
      {36, NumberOrEmpty("GSM_SET_TELUP1", &F::answer_phone1), 6, true,
       "Ошибка установки номера дозвона", false, false, kGiveUp, false, ReplyText},
      {36, NumberOrEmpty("GSM_SET_TELUP2", &F::answer_phone2), 6, true,
       "Ошибка установки номера дозвона", false, false, kGiveUp, false, ReplyText},
      {36, Modes("FL_CHANGE_NTEMP,%d,%d$", InputMode::kPeriodic), 9, false, nullptr, false, false,
       "Ошибка настройки входов", true, One},
      {0, [](const F&) { return Cp1251String("GSM_SET_MAXPACKET,0$"); }, 1, false, nullptr, false,
       false, kGiveUp, false, One},
      {0, Text("FL_SET_RATE,%s,0$", {&F::recording_period}), 4, false, nullptr, false, false,
       kGiveUp, true, FirstByte},
      {0, Text("GSM_SET_PERIODSEND,%s$", {&F::sending_period}), 4, false, nullptr, false, false,
       kGiveUp, true, Signed32},
      {30, Text("FL_SET_ADD_R,%s$", {&F::analog_period}), 2, false, nullptr, false, false,
       "Ошибка установки периода записи аналоговых данных", true, Unsigned16},
      {33, Modes("FL_CHANGE_NCOUNT,%d,%d$", InputMode::kCumulative), 10, false, nullptr, false,
       false, "Ошибка установки периода входов счётчиков", true, One},
      {30, Text("FL_SET_COUNT_R,%s$", {&F::counter_period}), 2, false, nullptr, false, false,
       "Ошибка установки периода записи счётчиков", true, Unsigned16},
  };
}

const WriteStep kPasswordStep{
    0,       Text("GSM_SET_PASSWORD,%s$", {&TrackerFields::server_password}),
    6,       false,
    nullptr, false,
    false,   kGiveUp,
    true,    ReplyText};

enum class StepResult { kAccepted, kWentOn, kStopped };

StepResult RunWriteStep(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                        const WriteStep& step) {
  const StepRequest request{[&] { return step.compose(host.Fields()); }, step.reply_size, {}, {}};
  const auto reply = RunStep(link, clock, request);
  if (!reply) {
    ShowRed(feedback, Cp1251(step.give_up));
    return step.stop_on_give_up ? StepResult::kStopped : StepResult::kWentOn;
  }
  if (step.needs_set_ok && std::string_view(*reply) != "SET_OK") {
    Cp1251String message = Cp1251(step.refusal);
    if (step.refusal_shows_reply) message += ReplyText(*reply);
    ShowRed(feedback, message);
    return step.stop_on_refusal ? StepResult::kStopped : StepResult::kWentOn;
  }
  feedback.SetStatus(step.accepted(*reply));
  return StepResult::kAccepted;
}

}  // namespace

unsigned char InputFlags(bool gprs, bool sms, int trigger_item) {
  unsigned char flags = 0xFF;
  if (gprs) flags &= 0xFB;
  if (sms) flags &= 0xFD;
  flags &= static_cast<unsigned char>(~trigger_item);
  return flags;
}

void WriteConfiguration(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                        int firmware_version) {
  if (const auto failure = ValidateForWrite(host.Fields(), firmware_version)) {
    if (failure->kind == ValidationFailure::Kind::kErrorBox) {
      feedback.ErrorBox(failure->text);
      return;
    }
    if (failure->disable_write) host.EnableWrite(false);
    ShowRed(feedback, failure->text);
    return;
  }
  if (!link.OpenLink()) {
    ShowRed(feedback, Cp1251(OpenFailureText(link.LastOpenStatus(), "Ошибка при открытии USB")));
    return;
  }

  for (const WriteStep& step : SettingSteps()) {
    if (firmware_version < step.min_version) continue;
    if (RunWriteStep(link, clock, feedback, host, step) == StepResult::kStopped) {
      link.CloseLink();
      return;
    }
  }

  // The server password is sent, and kept, filled with blanks to its full length.
  Cp1251String password = host.Fields().server_password;
  if (password.size() < kServerPasswordLength) password.resize(kServerPasswordLength, ' ');
  host.SetServerPassword(password);
  if (RunWriteStep(link, clock, feedback, host, kPasswordStep) == StepResult::kStopped) {
    link.CloseLink();
    return;
  }

  if (!host.RecordDevice(host.Fields())) {
    link.CloseLink();
    return;
  }

  const StepRequest method{[&] {
                             return Cp1251String(host.Fields().write_method == 0
                                                     ? "FL_CHANGE_NDIST,1$"
                                                     : "FL_CHANGE_NDIST,0$");
                           },
                           7,
                           {},
                           {}};
  if (RunStep(link, clock, method)) {
    feedback.SetStatus(Cp1251String(link.CommandText));
    feedback.SetStatusColor(StatusColor::kBlack);
    feedback.SetStatus(Cp1251("Данные успешно записаны в устройство"));
  } else {
    ShowRed(feedback, Cp1251(kGiveUp));
  }
  link.CloseLink();
}

}  // namespace pelicon::device
