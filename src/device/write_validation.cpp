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
};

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
      {&TrackerFields::Edit1, "Период записи", 0, false},
      {&TrackerFields::Edit2, "Период отсылки данных по GPRS", 0, false},
      {&TrackerFields::AnalogTime, "Период опроса аналоговых входов", 30, false},
      {&TrackerFields::CounterTime, "Период записи показаний счётчиков", 30, false},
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

}  // namespace

std::optional<ValidationFailure> ValidateForWrite(const TrackerFields& fields, int firmware_version) {
  if (fields.PIN.size() < 4) {
    return Status(fields.Edit6.empty() ? "Пожалуйста, введите PIN-код и пароль"
                                       : "Пожалуйста, введите PIN-код",
                  true);
  }
  if (fields.Edit6.empty()) return Status("Пароль должем иметь как минимум 1 символ", true);
  if (!IsFourDigits(fields.PIN)) return Status("Пожалуйста, введите PIN-код", true);

  std::vector<const std::string*> numbers = {&fields.Edit1, &fields.Edit2};
  if (firmware_version >= 30) {
    numbers.push_back(&fields.AnalogTime);
    numbers.push_back(&fields.CounterTime);
  }
  for (const std::string* number : numbers) {
    if (!text::ParseInteger(*number)) {
      return ValidationFailure{ValidationFailure::Kind::kErrorBox, text::NotAValidIntegerMessage(*number), false};
    }
  }
  const auto serial = text::ParseInteger(fields.SerNum);
  if (!serial || *serial < 1 || *serial > kMaxSerial) {
    return ValidationFailure{ValidationFailure::Kind::kErrorBox, text::NotAValidIntegerMessage(fields.SerNum),
                             false};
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
