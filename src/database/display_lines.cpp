#include "database/display_lines.h"

#include <utility>

#include "text/cp1251.h"
#include "text/integer_text.h"

namespace pelicon::database {
namespace {

void AppendColumn(std::string& line, std::string_view value) {
  line += "\t ";
  line += value;
}

}  // namespace

text::Cp1251String DisplayHeader() {
  return text::Cp1251(
      "\tСер. \t Пароль\t Телефон\t PIN\t APN\t APN User\t APN Password\t IP\t Порт\t USSD\t"
      " Т записи\t Т отсылки\t ");
}

text::Cp1251String DisplayLine(const DeviceRecord& record) {
  std::string line = "\t" + std::to_string(record.SerialNumber);
  AppendColumn(line, FieldText(record.ServerPassword));
  AppendColumn(line, FieldText(record.TelNumber));
  AppendColumn(line, FieldText(record.Pin));
  AppendColumn(line, FieldText(record.ApnName));
  AppendColumn(line, FieldText(record.ApnUser));
  AppendColumn(line, FieldText(record.ApnPassword));
  AppendColumn(line, FieldText(record.ServerIp));
  AppendColumn(line, FieldText(record.ServerPort));
  AppendColumn(line, FieldText(record.UssdCode));
  AppendColumn(line, std::to_string(record.PeriodWrite));
  AppendColumn(line, std::to_string(record.PeriodSend));
  line += "\t ";
  return text::Cp1251String(std::move(line));
}

std::vector<text::Cp1251String> DisplayLines(const DeviceList& list) {
  std::vector<text::Cp1251String> lines;
  lines.reserve(list.Count() + 1);
  lines.push_back(DisplayHeader());
  for (std::uint32_t i = 0; i < list.Count(); ++i) lines.push_back(DisplayLine(list.At(i)));
  return lines;
}

std::optional<std::int32_t> SerialOfDisplayLine(const text::Cp1251String& line) {
  return text::ReadLeadingInteger(line.view());
}

}  // namespace pelicon::database
