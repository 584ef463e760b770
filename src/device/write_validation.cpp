#include "device/write_validation.h"

#include <vector>

#include "device/detection.h"
#include "text/cp1251.h"
#include "text/integer_text.h"

namespace pelicon::device {
namespace {

using text::Cp1251;

bool IsFourDigits(const std::string& pin) {
  if (pin.size() != 4) return false;
  for (char c : pin) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

ValidationFailure Status(std::string_view utf8, bool disable_write) {
  return ValidationFailure{ValidationFailure::Kind::kStatus, Cp1251(utf8), disable_write};
}

// A field sent inside a command, with the name the user knows it by.
struct SentField {
  const std::string TrackerFields::*field;
  const char* name;  // UTF-8
  int min_version;
  bool quoted;  // sent between double quotes
  // For a number: the largest value its command carries (it is never negative); -1 for a text.
  std::int32_t largest = -1;
};

// The recording, analogue and counter periods are 16-bit in the tracker; the sending period is
// kept in 32 bits, but its field holds five digits.
constexpr std::int32_t kLargest16Bit = 65535;
constexpr std::int32_t kLargestSendingPeriod = 99999;

const std::vector<SentField>& SentFields() {
  static const std::vector<SentField> fields = {
      {&TrackerFields::ip, "IP", 0, true},
      {&TrackerFields::port, "Порт", 0, true},
      {&TrackerFields::Apn, "Точка доступа (APN)", 0, true},
      {&TrackerFields::User, "Имя пользователя (User)", 0, true},
      {&TrackerFields::Password, "Пароль (Password)", 0, true},
      {&TrackerFields::TelNum1, "Номер телефона входа 1", 0, false},
      {&TrackerFields::TelNum2, "Номер телефона входа 2", 0, false},
      {&TrackerFields::PIN, "PIN - код", 0, false},
      {&TrackerFields::TelNum, "Номер телефона", 0, false},
      {&TrackerFields::AkkNumber, "Тел. для SMS о разряде аккумулятора", 33, false},
      {&TrackerFields::TelUp1, "Тел. 1 голосовой связи", 36, false},
      {&TrackerFields::TelUp2, "Тел. 2 голосовой связи", 36, false},
      {&TrackerFields::Edit1, "Период записи", 0, false, kLargest16Bit},
      {&TrackerFields::Edit2, "Период отсылки данных по GPRS", 0, false, kLargestSendingPeriod},
      {&TrackerFields::AnalogTime, "Период опроса аналоговых входов", 30, false, kLargest16Bit},
      {&TrackerFields::CounterTime, "Период записи показаний счётчиков", 30, false, kLargest16Bit},
      {&TrackerFields::Edit6, "Пароль", 0, false},
  };
  return fields;
}

// What in `value` would break a command's framing, described for the user; empty when nothing.
std::string FramingProblem(const std::string& value, bool quoted) {
  for (unsigned char c : value) {
    if (c == '$') return "недопустимый символ «$»";
    if (quoted && c == '"') return "недопустимый символ «\"»";
    if (c < 0x20 || c == 0x7F) return "управляющий символ";
  }
  return {};
}

// Whether a number field holds what its command carries: digits only (no sign), at most
// `largest`. The text is sent as it stands, so "+5" or "-0" would reach the tracker as typed.
bool InCommandRange(const std::string& value, std::int32_t largest) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::optional<std::int32_t> number = text::ParseInteger(value);
  return number && *number <= largest;
}

}  // namespace

std::optional<ValidationFailure> ValidateForWrite(const TrackerFields& fields, int firmware_version) {
  if (fields.PIN.size() < 4) {
    return Status(fields.Edit6.empty() ? "Пожалуйста, введите PIN-код и пароль"
                                       : "Пожалуйста, введите PIN-код",
                  true);
  }
  if (fields.Edit6.empty()) return Status("Пароль должем иметь как минимум 1 символ", true);
  if (!IsFourDigits(fields.PIN)) return Status("Пожалуйста, введите PIN-код", true);

  // A number that is not one at all gets the conversion error box, as the record of the write
  // would.
  for (const SentField& sent : SentFields()) {
    if (firmware_version < sent.min_version || sent.largest < 0) continue;
    const std::string& number = fields.*sent.field;
    if (!text::ParseInteger(number)) {
      return ValidationFailure{ValidationFailure::Kind::kErrorBox,
                               text::NotAValidIntegerMessage(number), false};
    }
  }
  const auto serial = text::ParseInteger(fields.SerNum);
  if (!serial || *serial < 1 || *serial > kMaxSerial) {
    return ValidationFailure{ValidationFailure::Kind::kErrorBox, text::NotAValidIntegerMessage(fields.SerNum),
                             false};
  }

  for (const SentField& sent : SentFields()) {
    if (firmware_version < sent.min_version || sent.largest < 0) continue;
    if (!InCommandRange(fields.*sent.field, sent.largest)) {
      return Status("Поле \"" + std::string(sent.name) + "\" должно содержать число от 0 до " +
                        std::to_string(sent.largest) + ". Ничего не записано в устройство",
                    false);
    }
  }

  for (const SentField& sent : SentFields()) {
    if (firmware_version < sent.min_version) continue;
    const std::string problem = FramingProblem(fields.*sent.field, sent.quoted);
    if (!problem.empty()) {
      return Status("Поле \"" + std::string(sent.name) + "\" содержит " + problem +
                        ". Ничего не записано в устройство",
                    false);
    }
  }
  return std::nullopt;
}

}  // namespace pelicon::device
