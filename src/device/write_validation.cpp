#include "device/write_validation.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/setting_values.h"
#include "device/detection.h"
#include "text/integer_text.h"

namespace pelicon::device {
namespace {

using text::Cp1251;
using text::Cp1251String;

bool IsFourDigits(const Cp1251String& pin) {
  if (pin.size() != 4) return false;
  for (char c : pin.view()) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

ValidationFailure Status(std::string_view utf8, bool disable_write) {
  return ValidationFailure{ValidationFailure::Kind::kStatus, Cp1251(utf8), disable_write};
}

ValidationFailure NotAnInteger(const Cp1251String& value) {
  return ValidationFailure{ValidationFailure::Kind::kErrorBox, text::NotAValidIntegerMessage(value),
                           false};
}

Cp1251String TextOf(const config::TrackerFields& fields, config::SettingId id) {
  return std::get<Cp1251String>(config::GetSetting(fields, id));
}

std::int32_t Largest(config::SettingId id) { return config::Declaration(id).largest; }

// What in `value` would break a command's framing, described for the user; empty when nothing.
std::string FramingProblem(const Cp1251String& value, bool quoted) {
  for (unsigned char c : value.view()) {
    if (c == '$') return "недопустимый символ «$»";
    if (quoted && c == '"') return "недопустимый символ «\"»";
    if (c < 0x20 || c == 0x7F) return "управляющий символ";
  }
  return {};
}

// Whether a number field holds what its command carries: digits only (no sign), at most
// `largest`. The text is sent as it stands, so "+5" or "-0" would reach the tracker as typed.
bool InCommandRange(const Cp1251String& value, std::int32_t largest) {
  if (value.empty() || value.view().find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const std::optional<std::int32_t> number = text::ParseInteger(value.view());
  return number && *number <= largest;
}

std::string FieldNamed(config::SettingId id) {
  return "Поле \"" + std::string(config::Declaration(id).caption) + "\" ";
}

}  // namespace

std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version,
                                                  std::span<const WriteStep> steps) {
  if (fields.pin.size() < 4) {
    return Status(fields.server_password.empty() ? "Пожалуйста, введите PIN-код и пароль"
                                                 : "Пожалуйста, введите PIN-код",
                  true);
  }
  if (fields.server_password.empty()) {
    return Status("Пароль должем иметь как минимум 1 символ", true);
  }
  if (!IsFourDigits(fields.pin)) return Status("Пожалуйста, введите PIN-код", true);

  const std::vector<SentText> sent = SentTexts(steps, firmware_version);

  // A number that is not one at all gets the conversion error box, as the record of the write
  // would.
  for (const SentText& text : sent) {
    if (Largest(text.setting) < 0) continue;
    const Cp1251String number = TextOf(fields, text.setting);
    if (!text::ParseInteger(number.view())) return NotAnInteger(number);
  }
  // The serial number must be one that detection can have shown.
  const auto serial = text::ParseInteger(fields.serial_number.view());
  if (!serial || *serial < 1 || *serial > kMaxSerial) return NotAnInteger(fields.serial_number);

  for (const SentText& text : sent) {
    const std::int32_t largest = Largest(text.setting);
    if (largest < 0 || InCommandRange(TextOf(fields, text.setting), largest)) continue;
    return Status(FieldNamed(text.setting) + "должно содержать число от 0 до " +
                      std::to_string(largest) + ". Ничего не записано в устройство",
                  false);
  }

  for (const SentText& text : sent) {
    const std::string problem = FramingProblem(TextOf(fields, text.setting), text.quoted);
    if (problem.empty()) continue;
    return Status(
        FieldNamed(text.setting) + "содержит " + problem + ". Ничего не записано в устройство",
        false);
  }
  return std::nullopt;
}

std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version) {
  return ValidateForWrite(fields, firmware_version, WriteSteps());
}

}  // namespace pelicon::device
