/*
 * Prefixes a message with "Строка", the number of the file line it concerns, and ": ".
 */
#include "fleet/line_message.h"

#include "text/cp1251.h"

namespace pelicon::fleet {

text::Cp1251String LineMessage(std::size_t line, const text::Cp1251String& what) {
  return text::Cp1251("Строка " + std::to_string(line) + ": ") + what;
}

}  // namespace pelicon::fleet
