/*
 * Checks the fields before a write and returns the first failure it finds, or nothing when they
 * may be written. The PIN and the server password are checked first, and their failures disable
 * the write. The other checks look only at the texts that SentTexts picks from the steps for this
 * firmware version. They run as separate passes over that list, so a text that is not a number
 * anywhere is reported before any number out of range, and any number out of range before any
 * framing problem.
 */
#include "device/write_validation.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/setting_values.h"
#include "device/detection.h"
#include "device/value_checks.h"
#include "text/integer_text.h"

namespace pelicon::device {
namespace {

using text::Cp1251;
using text::Cp1251String;

// A red status failure; the UTF-8 text is converted to CP1251 here. Only the PIN and password
// checks pass true for `disable_write`.
ValidationFailure Status(std::string_view utf8, bool disable_write) {
  return ValidationFailure{ValidationFailure::Kind::kStatus, Cp1251(utf8), disable_write};
}

// An error-box failure, which never disables the write.
ValidationFailure NotAnInteger(const Cp1251String& value, config::SettingId setting) {
  return ValidationFailure{ValidationFailure::Kind::kErrorBox, NotAnIntegerMessage(value, setting),
                           false};
}

// Precondition: the setting must hold a Cp1251String, otherwise std::get throws
// std::bad_variant_access.
Cp1251String TextOf(const config::TrackerFields& fields, config::SettingId id) {
  return std::get<Cp1251String>(config::GetSetting(fields, id));
}

// The checks below read a negative largest as "this setting is not a number" and skip it.
std::int32_t Largest(config::SettingId id) { return config::Declaration(id).largest; }

// Ends with a space, so the caller's wording can follow directly.
std::string FieldNamed(config::SettingId id) {
  return "Поле \"" + std::string(config::Declaration(id).caption) + "\" ";
}

}  // namespace

Cp1251String NotAnIntegerMessage(const Cp1251String& value, config::SettingId setting) {
  Cp1251String message = text::NotAValidIntegerMessage(value);
  message += Cp1251("\nПоле \"" + std::string(config::Declaration(setting).caption) + "\"");
  return message;
}

std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version,
                                                  std::span<const WriteStep> steps) {
  // A PIN shorter than four characters is checked first. When the password is empty too, one
  // message asks for both: PIN "12" and password "" gives the combined request.
  if (fields.pin.size() < 4) {
    return Status(fields.server_password.empty() ? "Пожалуйста, введите PIN-код и пароль"
                                                 : "Пожалуйста, введите PIN-код",
                  true);
  }
  if (fields.server_password.empty()) {
    return Status("Пароль должем иметь как минимум 1 символ", true);
  }
  // A PIN of four or more characters still has to pass IsFourDigits.
  if (!IsFourDigits(fields.pin)) return Status("Пожалуйста, введите PIN-код", true);

  // Computed once and reused by all three passes below.
  const std::vector<SentText> sent = SentTexts(steps, firmware_version);

  // A number that is not one at all gets the conversion error box, as the record of the write
  // would.
  for (const SentText& text : sent) {
    if (Largest(text.setting) < 0) continue;
    const Cp1251String number = TextOf(fields, text.setting);
    if (!text::ParseInteger(number.view())) return NotAnInteger(number, text.setting);
  }
  // The serial number must be one that detection can have shown.
  const auto serial = text::ParseInteger(fields.serial_number.view());
  // Checked even though the serial number is not among the sent texts. The accepted range is 1 to
  // kMaxSerial, and 0 or a negative value gets the same box as a non-integer.
  if (!serial || *serial < 1 || *serial > kMaxSerial)
    return NotAnInteger(fields.serial_number, config::SettingId::kSerialNumber);

  for (const SentText& text : sent) {
    const std::int32_t largest = Largest(text.setting);
    // The message states the range as 0 to the declaration's largest, so a largest of 255 reads
    // "от 0 до 255".
    if (largest < 0 || InCommandRange(TextOf(fields, text.setting), largest)) continue;
    return Status(FieldNamed(text.setting) + "должно содержать число от 0 до " +
                      std::to_string(largest) + ". Ничего не записано в устройство",
                  false);
  }

  for (const SentText& text : sent) {
    // An empty problem means the text frames correctly. `quoted` tells FramingProblem whether the
    // text is sent between double quotes.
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
  // Validates against the write's own step list.
  return ValidateForWrite(fields, firmware_version, WriteSteps());
}

}  // namespace pelicon::device
