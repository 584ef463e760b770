/*
 * Runs a write to the tracker: it validates the fields, opens the link, sends each step the
 * firmware version allows in table order, and closes the link on every path out once it has
 * opened. A Position shared by the loop, RunWriteStep and Cancelled counts the steps. It also
 * records whether any command went out and whether the tracker was recorded, so a stop can say how
 * far it got. Each reply is either accepted and shown on the status line, or ends in a red message
 * followed by the stop or the continuation the step chooses.
 */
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

enum class StepResult { kAccepted, kWentOn, kStopped, kCancelled };

// Six characters are enough for "SET_OK", and a refusal adds at most that many characters of the
// tracker's reply.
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
      // The four reply bytes are read little-endian and taken as signed, so FF FF FF FF shows as
      // -1.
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

// Where a write has got: step `step` of `steps`, whether any command went out, whether the tracker
// is in the database.
struct Position {
  int step = 0;
  int steps = 0;
  bool sent = false;
  bool recorded = false;
};

StepResult RunWriteStep(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                        const WriteStep& step, Position& at, std::stop_token stop) {
  const auto report = ReportAttempts(feedback, at.step, at.steps);
  // Compose runs on each attempt with fresh host fields. at.sent is set on the first attempt,
  // before progress is reported, so a later stop says the tracker may be partly configured.
  const StepRequest request{.compose = [&] { return Compose(step, host.Fields()); },
                            .reply_size = step.reply_size,
                            .on_attempt =
                                [&](int attempt) {
                                  at.sent = true;
                                  report(attempt);
                                }};
  const auto reply = RunStep(link, clock, request, stop);
  if (!reply && stop.stop_requested()) return StepResult::kCancelled;
  if (!reply) {
    ShowRed(feedback, Cp1251(step.give_up));
    return Result(step.on_give_up);
  }
  // The whole reply must equal "SET_OK" exactly; any other bytes are a refusal.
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
  // "abc" becomes "abc" with five trailing blanks; a password already 8 or more long is kept
  // unchanged.
  if (password.size() < kServerPasswordLength) password.resize(kServerPasswordLength, ' ');
  host.SetServerPassword(password);
}

// A write stopped from outside: the link is closed first, then the status line says what was done.
WriteOutcome Cancelled(Link& link, Feedback& feedback, const Position& at, WriteOutcome outcome) {
  link.CloseLink();
  std::string text = "Запись прервана";
  if (!at.sent) {
    text += ": в устройство ничего не записано";
  } else {
    text += " на шаге " + std::to_string(at.step) + " из " + std::to_string(at.steps) +
            ": устройство может быть настроено не полностью";
    text += at.recorded ? "; прибор уже записан в базу" : ", в базу ничего не записано";
  }
  ShowRed(feedback, Cp1251(text));
  outcome.cancelled = true;
  return outcome;
}

}  // namespace

WriteOutcome WriteConfiguration(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                                int firmware_version, std::stop_token stop) {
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
  Position at;
  // The total uses the same version filter as the send loop, so "step k of n" counts only the
  // steps that are sent.
  for (const WriteStep& step : WriteSteps()) {
    if (firmware_version >= SinceVersion(step)) ++at.steps;
  }
  // A stop before opening cancels with nothing sent. An open failure instead returns with
  // validated set and cancelled left false.
  if (stop.stop_requested()) return Cancelled(link, feedback, at, outcome);
  if (!link.OpenLink()) {
    ShowRed(feedback, Cp1251(OpenFailureText(link.LastOpenStatus(), "Ошибка при открытии USB")));
    return outcome;
  }

  for (const WriteStep& step : WriteSteps()) {
    if (firmware_version < SinceVersion(step)) continue;
    // The counter advances before the stop check, so a stop here names the step about to be sent.
    ++at.step;
    if (stop.stop_requested()) return Cancelled(link, feedback, at, outcome);
    switch (step.before) {
      case Before::kNothing:
        break;
      case Before::kFillServerPassword:
        FillServerPassword(host);
        break;
      case Before::kRecordDevice:
        // A failed recording ends the write without a message of its own, since the host has shown
        // why, and at.recorded stays false.
        if (!host.RecordDevice(host.Fields())) {
          link.CloseLink();
          return outcome;
        }
        at.recorded = true;
        break;
    }
    switch (RunWriteStep(link, clock, feedback, host, step, at, stop)) {
      case StepResult::kAccepted:
      case StepResult::kWentOn:
        break;
      case StepResult::kStopped:
        link.CloseLink();
        return outcome;
      case StepResult::kCancelled:
        return Cancelled(link, feedback, at, outcome);
    }
  }
  // Reached only when every allowed step was either accepted or went on past its failure.
  feedback.SetStatusColor(StatusColor::kBlack);
  feedback.SetStatus(Cp1251("Данные успешно записаны в устройство"));
  link.CloseLink();
  outcome.ok = true;
  return outcome;
}

}  // namespace pelicon::device
