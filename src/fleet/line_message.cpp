#include "fleet/line_message.h"

#include "text/cp1251.h"

namespace pelicon::fleet {

std::string LineMessage(std::size_t line, std::string_view what) {
  return text::Cp1251("Строка ") + std::to_string(line) + ": " + std::string(what);
}

}  // namespace pelicon::fleet
