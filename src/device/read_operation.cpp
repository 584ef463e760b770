/*
 * Runs a full read: it checks the stop token, opens the link, and reads and parses the firmware
 * version. It then runs every step of ReadSteps that the version supports through RunStep, and
 * each step's take function fills the fields. Progress counts the version as step 1, and ReadState
 * collects what the steps mark as not configured or unset. The link is left closed whichever way
 * the read returns. The status line ends black on success and red on a failure or stop.
 */
#include "device/read_operation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/exchange.h"
#include "device/read_steps.h"
#include "device/reply_parse.h"
#include "device/status_texts.h"
#include "text/cp1251.h"

namespace pelicon::device {
namespace {

using text::Cp1251;
using text::Cp1251String;

std::optional<int> ParseVersion(std::string_view reply) {
  auto numbers = MatchTwoNumbers(reply, "RIZE-%d.%dg");
  if (!numbers) numbers = MatchTwoNumbers(reply, "REDA-%d.%dg");
  if (!numbers) return std::nullopt;
  // RIZE-3.6g gives 3 * 10 + 6 = 36.
  return numbers->first * 10 + numbers->second;
}

bool Fills(const ReadStep& step, config::SettingId id) {
  return std::find(step.settings.begin(), step.settings.end(), id) != step.settings.end();
}

// The version reply up to its padding.
Cp1251String FirmwareName(std::string_view reply) {
  // Bytes are compared unsigned, so code page 1251 letters above 127 stay; a space, NUL or control
  // byte ends the name.
  const auto end = std::find_if(reply.begin(), reply.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  return Cp1251String(std::string(reply.begin(), end));
}

// The steps of a read of this firmware version: the version itself, then its settings.
int StepsFor(int version) {
  // With version 36, a step whose settings need a later version is not counted, so steps is one
  // plus the number of steps that actually run.
  return 1 + static_cast<int>(std::count_if(ReadSteps().begin(), ReadSteps().end(),
                                            [version](const ReadStep& step) {
                                              return SinceVersion(step) <= version;
                                            }));
}

// A read stopped from outside: the link is closed first, then the status line says how far the
// read had got.
ReadOutcome Cancelled(Link& link, Feedback& feedback, ReadOutcome outcome, int step, int steps) {
  link.CloseLink();
  outcome.ok = false;
  outcome.cancelled = true;
  // A steps value of 0 means the version was not read yet, so no step count is given.
  ShowRed(feedback, Cp1251(steps == 0 ? std::string("Чтение прервано: настройки не считаны")
                                      : "Чтение прервано на шаге " + std::to_string(step) +
                                            " из " + std::to_string(steps) +
                                            ": считаны не все настройки"));
  return outcome;
}

}  // namespace

ReadOutcome ReadConfiguration(Link& link, Clock& clock, Feedback& feedback,
                              config::TrackerFields& fields, std::stop_token stop) {
  ReadOutcome outcome;
  // A stop before the open is reported as stopped before any setting was read.
  if (stop.stop_requested()) return Cancelled(link, feedback, outcome, 1, 0);
  if (!link.OpenLink()) {
    ShowRed(feedback,
            Cp1251(OpenFailureText(link.LastOpenStatus(), "Ошибка при открытии порта USB")));
    return outcome;
  }

  const StepRequest version_request{.compose = [] { return Cp1251String("FL_READ_VERSION$"); },
                                    .reply_size = 10,
                                    .on_attempt = ReportAttempts(feedback, 1, 0)};
  const auto version_reply = RunStep(link, clock, version_request, stop);
  if (!version_reply && stop.stop_requested()) return Cancelled(link, feedback, outcome, 1, 0);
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
  outcome.firmware_name = FirmwareName(*version_reply);
  // Shows the last command sent, which is still in CommandText.
  feedback.SetStatus(Cp1251String(link.CommandText));

  // With skip_reading the read succeeds, but only the firmware version and name are filled in the
  // outcome.
  if (fields.skip_reading) {
    feedback.SetStatusColor(StatusColor::kBlack);
    feedback.SetStatus(Cp1251("Параметры не были считаны"));
    link.CloseLink();
    outcome.ok = true;
    return outcome;
  }

  ReadState state{.fields = fields, .feedback = feedback};
  const int steps = StepsFor(*version);
  // Starts at 1 for the version step and grows only for steps that run, so progress numbers have
  // no gaps where steps are skipped.
  int number = 1;
  for (const ReadStep& step : ReadSteps()) {
    if (*version < SinceVersion(step)) continue;
    ++number;
    const StepRequest request{
        .compose = [&step] { return Cp1251String(step.command); },
        .reply_size = step.reply_size,
        .counts = [&step](std::string_view received) { return Counts(step, received); },
        .pauses = step.pauses,
        .on_attempt = ReportAttempts(feedback, number, steps)};
    const auto reply = RunStep(link, clock, request, stop);
    if (!reply && stop.stop_requested()) {
      return Cancelled(link, feedback, outcome, number, steps);
    }
    if (!reply) {
      ShowRed(feedback, Cp1251(step.error));
      // kStop ends the read with ok false and keeps the fields already filled. kGoOn records the
      // step's settings as unanswered and goes on, with the error left on the status line until
      // the next reply replaces its text.
      if (step.on_give_up == Then::kStop) {
        link.CloseLink();
        outcome.unset = std::move(state.unset);
        return outcome;
      }
      outcome.unanswered.insert(outcome.unanswered.end(), step.settings.begin(),
                                step.settings.end());
      continue;
    }
    step.take(step, *reply, state);
    if (Fills(step, config::SettingId::kWriteMethod)) outcome.write_method_read = true;
    feedback.SetStatus(Cp1251String(link.CommandText));
  }
  link.CloseLink();
  outcome.unset = std::move(state.unset);

  config::MakeModelessInputsOrdinary(fields);

  // Any red left by a step that gave up turns back to black here.
  feedback.SetStatusColor(StatusColor::kBlack);
  if (!state.not_configured) {
    feedback.SetStatus(Cp1251("Данные успешно считаны из устройства"));
  } else {
    feedback.SetStatusColor(StatusColor::kRed);
    feedback.SetStatusPointSize(12);
    feedback.SetStatus(Cp1251(
        "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\""));
    // Tone blocks until it has sounded, so the red text stays while the tone plays and turns black
    // only after it.
    feedback.Tone(550, 100);
    feedback.SetStatusColor(StatusColor::kBlack);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace pelicon::device
