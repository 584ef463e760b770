/*
 * Expands a printf-style command template in a single pass, taking one argument per directive in
 * order.
 */
#include "device/command_format.h"

#include <utility>

namespace pelicon::device {

text::Cp1251String FormatCommand(std::string_view format, const std::vector<CommandArg>& args) {
  std::string out;
  out.reserve(format.size() + 32);
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A lone "%" at the end of the format is copied as it is.
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    const char directive = format[++i];
    if (directive == '%') {
      out += '%';
      continue;
    }
    // A directive found after the last argument is dropped.
    if (next >= args.size()) continue;
    const CommandArg& arg = args[next++];
    switch (directive) {
      case 's':
        // An argument of a different type from the one the directive asks for is used up but
        // inserts nothing.
        if (const auto* text = std::get_if<text::Cp1251String>(&arg)) out += text->view();
        break;
      case 'c':
        if (const auto* byte = std::get_if<RawByte>(&arg)) out += static_cast<char>(byte->value);
        break;
      case 'd':
        if (const auto* number = std::get_if<std::int32_t>(&arg)) out += std::to_string(*number);
        break;
      default:
        out += '%';
        out += directive;
        // An unknown directive is copied literally and hands its argument back: "%x%d" with 5
        // gives "%x5".
        --next;
        break;
    }
  }
  return text::Cp1251String(std::move(out));
}

}  // namespace pelicon::device
