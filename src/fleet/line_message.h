#pragma once
// Messages about a line of a file.

#include <cstddef>
#include <string>
#include <string_view>

namespace pelicon::fleet {

// "Строка 12: " and then `what`, all in code page 1251.
std::string LineMessage(std::size_t line, std::string_view what);

}  // namespace pelicon::fleet
