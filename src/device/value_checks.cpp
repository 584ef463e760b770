/*
 * Checks one setting's text against its declaration and returns the first problem found as a
 * message. Each byte is checked first: control characters, the byte the code page lacks, and the
 * typing rule. Then come the command's numeric range and the PIN length. Last come the characters
 * that would break the command the write builds. HowSent reads the write table to tell which texts
 * are sent and whether they go between quotes.
 */
#include "device/value_checks.h"

#include <limits>
#include <string_view>

#include "device/write_steps.h"
#include "text/integer_text.h"

namespace pelicon::device {
namespace {

// The byte that code page 1251 has no character for.
constexpr unsigned char kNoCharacter = 0x98;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// How the write sends a setting's text, at the newest firmware (every step that sends it).
struct Sent {
  bool sent = false;
  bool quoted = false;
};

Sent HowSent(config::SettingId id) {
  Sent how;
  // Asking at the largest firmware version takes in every step, so a text sent by any version is
  // checked. It counts as quoted if any step quotes it.
  for (const SentText& text : SentTexts(WriteSteps(), std::numeric_limits<int>::max())) {
    if (text.setting != id) continue;
    how.sent = true;
    how.quoted = how.quoted || text.quoted;
  }
  return how;
}

// "«x»" around one character of the code page, for a message.
std::string Quote(unsigned char c) {
  return "«" + text::Cp1251ToUtf8(text::Cp1251String(std::string(1, static_cast<char>(c)))) + "»";
}

}  // namespace

std::string FramingProblem(const text::Cp1251String& value, bool quoted) {
  for (unsigned char c : value.view()) {
    // The command formats end each command with '$', so one inside a value would end the command
    // early.
    if (c == '$') return "недопустимый символ «$»";
    if (quoted && c == '"') return "недопустимый символ «\"»";
    if (IsControl(c)) return "управляющий символ";
  }
  return {};
}

bool InCommandRange(const text::Cp1251String& value, std::int32_t largest) {
  // The digits-only test refuses "+5", " 5" and "" before parsing. "007" passes and compares as 7,
  // and a text that does not parse is refused.
  if (value.empty() || value.view().find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const std::optional<std::int32_t> number = text::ParseInteger(value.view());
  return number && *number <= largest;
}

bool IsFourDigits(const text::Cp1251String& pin) {
  return pin.size() == 4 && pin.view().find_first_not_of("0123456789") == std::string::npos;
}

std::string TextProblem(config::SettingId id, const text::Cp1251String& value) {
  const config::SettingDecl& setting = config::Declaration(id);
  for (unsigned char c : value.view()) {
    if (IsControl(c)) return "содержит управляющий символ";
    if (c == kNoCharacter) return "содержит байт 0x98, которого нет в кодовой странице 1251";
    if (!config::TypingAccepts(setting.typing, c)) {
      return setting.typing == config::Typing::kDigits ? "может содержать только цифры"
                                                       : "содержит недопустимый символ " + Quote(c);
    }
  }
  // Only a setting whose largest is non-negative is range-checked.
  if (setting.largest >= 0 && !InCommandRange(value, setting.largest)) {
    return "должно быть числом от 0 до " + std::to_string(setting.largest);
  }
  if (id == config::SettingId::kPin && !IsFourDigits(value)) return "должно состоять из 4 цифр";
  const Sent how = HowSent(id);
  if (how.sent) {
    if (std::string problem = FramingProblem(value, how.quoted); !problem.empty()) {
      return "содержит " + problem;
    }
  }
  return {};
}

}  // namespace pelicon::device
