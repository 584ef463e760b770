#include "device/write_operation.h"

#include <string>
#include <string_view>

#include "device/exchange.h"
#include "device/reply_parse.h"
#include "device/status_texts.h"
#include "device/write_validation.h"

namespace pelicon::device {
namespace {

using text::Cp1251;
using text::Cp1251String;

enum class StepResult { kAccepted, kWentOn, kStopped };

Cp1251String ReplyText(std::string_view reply) { return Cp1251String(TextUpTo(reply, 6)); }

// The status text of an accepted reply.
Cp1251String Shows(Shown shown, std::string_view reply, const Link& link) {
  switch (shown) {
    case Shown::kReplyText:
      return ReplyText(reply);
    case Shown::kOne:
      return Cp1251String("1");
    case Shown::kFirstByte:
      return Cp1251String(std::to_string(reply.empty() ? 0 : static_cast<unsigned char>(reply[0])));
    case Shown::kSigned32:
      return Cp1251String(std::to_string(static_cast<std::int32_t>(LittleEndian32(reply))));
    case Shown::kUnsigned16:
      return Cp1251String(std::to_string(LittleEndian16(reply)));
    case Shown::kCommand:
      return Cp1251String(link.CommandText);
  }
  return {};
}

StepResult Result(Then then) {
  return then == Then::kStop ? StepResult::kStopped : StepResult::kWentOn;
}

StepResult RunWriteStep(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                        const WriteStep& step) {
  const StepRequest request{.compose = [&] { return Compose(step, host.Fields()); },
                            .reply_size = step.reply_size};
  const auto reply = RunStep(link, clock, request);
  if (!reply) {
    ShowRed(feedback, Cp1251(step.give_up));
    return Result(step.on_give_up);
  }
  if (step.reply == Reply::kSetOk && std::string_view(*reply) != "SET_OK") {
    Cp1251String message = Cp1251(step.refusal);
    if (step.refusal_adds_reply) message += ReplyText(*reply);
    ShowRed(feedback, message);
    return Result(step.on_refusal);
  }
  feedback.SetStatus(Shows(step.shown, *reply, link));
  return StepResult::kAccepted;
}

// The server password is sent, and kept, filled with blanks to its full length.
void FillServerPassword(WriteHost& host) {
  Cp1251String password = host.Fields().server_password;
  if (password.size() < kServerPasswordLength) password.resize(kServerPasswordLength, ' ');
  host.SetServerPassword(password);
}

}  // namespace

WriteOutcome WriteConfiguration(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                                int firmware_version) {
  WriteOutcome outcome;
  if (const auto failure = ValidateForWrite(host.Fields(), firmware_version)) {
    if (failure->kind == ValidationFailure::Kind::kErrorBox) {
      feedback.ErrorBox(failure->text);
      return outcome;
    }
    if (failure->disable_write) host.EnableWrite(false);
    ShowRed(feedback, failure->text);
    return outcome;
  }
  outcome.validated = true;
  if (!link.OpenLink()) {
    ShowRed(feedback, Cp1251(OpenFailureText(link.LastOpenStatus(), "Ошибка при открытии USB")));
    return outcome;
  }

  for (const WriteStep& step : WriteSteps()) {
    if (firmware_version < SinceVersion(step)) continue;
    switch (step.before) {
      case Before::kNothing:
        break;
      case Before::kFillServerPassword:
        FillServerPassword(host);
        break;
      case Before::kRecordDevice:
        if (!host.RecordDevice(host.Fields())) {
          link.CloseLink();
          return outcome;
        }
        break;
    }
    if (RunWriteStep(link, clock, feedback, host, step) == StepResult::kStopped) {
      link.CloseLink();
      return outcome;
    }
  }
  feedback.SetStatusColor(StatusColor::kBlack);
  feedback.SetStatus(Cp1251("Данные успешно записаны в устройство"));
  link.CloseLink();
  outcome.ok = true;
  return outcome;
}

}  // namespace pelicon::device
