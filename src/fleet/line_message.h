#pragma once
// Messages about a line of a file.

#include <cstddef>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace pelicon::fleet {

// "Строка 12: " and then `what`.
text::Cp1251String LineMessage(std::size_t line, const text::Cp1251String& what);

}  // namespace pelicon::fleet
