/*
 * Turns the text forms of fault orders and tracker lists into FaultOrder and TrackerSetup values,
 * and writes received bytes back as one readable line. Both parsers cut the text with Split and
 * check each piece in turn, stopping at the first bad piece with a reason. Fault orders also check
 * the command name against FindCommand, so only names in the command table pass.
 */
#include "sim/setup_text.h"

#include <algorithm>
#include <charconv>

#include "sim/tracker_commands.h"

namespace pelicon::sim {
namespace {

// Accepts only text that is wholly a decimal int of at least 1, so "", "0", "+3", "2x" and values
// past the int range all give nothing.
std::optional<int> Count(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// short-N needs N of at least 1: "short-3" gives ShortReply(3), while "short-0" and "short-" give
// nothing.
std::optional<Fault> ParseFault(std::string_view kind) {
  if (kind == "silence") return Fault::Silence();
  if (kind == "garbage") return Fault::Garbage();
  if (kind == "refusal") return Fault::Refusal();
  if (kind == "short") return Fault::ShortReply(1);
  constexpr std::string_view kShort = "short-";
  if (kind.substr(0, kShort.size()) == kShort) {
    if (auto missing = Count(kind.substr(kShort.size()))) {
      return Fault::ShortReply(static_cast<std::size_t>(*missing));
    }
  }
  return std::nullopt;
}

// Always gives at least one part, empty ones included: "a;;b" gives "a", "", "b", and "" gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::optional<FaultOrder> ParseFaultOrder(std::string_view text, std::string* error) {
  const auto refuse = [&](std::string why) -> std::optional<FaultOrder> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::size_t equals = text.find('=');
  // Both "=silence" (an empty command) and text without "=" are refused; the command ends at the
  // first "=".
  if (equals == 0 || equals == std::string_view::npos) {
    return refuse("\"" + std::string(text) + "\" is not COMMAND=KIND[:TIMES]");
  }
  FaultOrder order;
  order.command = std::string(text.substr(0, equals));
  if (FindCommand(order.command) == nullptr) {
    return refuse("\"" + order.command + "\" is no command of the tracker (such as GSM_GET_APN)");
  }
  std::string_view rest = text.substr(equals + 1);
  const std::size_t colon = rest.find(':');
  // The times follow the first colon and are checked before the kind, so "silence:2:3" fails on
  // "2:3".
  if (colon != std::string_view::npos) {
    const std::string_view times = rest.substr(colon + 1);
    if (times == "always") {
      order.times = kAlways;
    } else if (auto count = Count(times)) {
      order.times = *count;
    } else {
      return refuse("\"" + std::string(times) + "\" is neither a count from 1 nor always");
    }
    rest = rest.substr(0, colon);
  }
  const std::optional<Fault> fault = ParseFault(rest);
  if (!fault) {
    return refuse("\"" + std::string(rest) +
                  "\" is not silence, short, short-N, garbage or refusal");
  }
  order.fault = *fault;
  return order;
}

std::optional<std::vector<TrackerSetup>> ParseTrackerList(std::string_view text, std::string* error) {
  std::vector<TrackerSetup> trackers;
  for (std::string_view entry : Split(text, ';')) {
    // Skipping empty entries lets a trailing ";" through and makes empty text a success with no
    // trackers.
    if (entry.empty()) continue;
    const std::vector<std::string_view> fields = Split(entry, ':');
    TrackerSetup setup;
    // fields[0] always exists because Split never returns an empty list. An empty field further on
    // is stored as an empty string, not left at its TrackerSetup default.
    if (fields.size() > 4 || fields[0].empty()) {
      *error = "\"" + std::string(entry) + "\" is not SERIAL[:DESCRIPTION[:VERSION[:filled|unset]]]";
      return std::nullopt;
    }
    setup.serial = std::string(fields[0]);
    if (fields.size() > 1) setup.description = std::string(fields[1]);
    if (fields.size() > 2) setup.version = std::string(fields[2]);
    if (fields.size() > 3) {
      if (fields[3] != "filled" && fields[3] != "unset") {
        *error = "\"" + std::string(fields[3]) + "\" is neither filled nor unset";
        return std::nullopt;
      }
      setup.filled = fields[3] == "filled";
    }
    // Each new serial is compared with every tracker taken so far.
    const bool twice = std::any_of(trackers.begin(), trackers.end(),
                                   [&](const TrackerSetup& t) { return t.serial == setup.serial; });
    if (twice) {
      *error = "serial " + setup.serial + " comes twice";
      return std::nullopt;
    }
    trackers.push_back(std::move(setup));
  }
  return trackers;
}

std::string EscapeBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading each byte as unsigned keeps bytes from 0x80 up out of the printable range and in
  // 0..255 for the hex digits, so 0xFF becomes \xFF. Doubling the backslash keeps a literal
  // backslash followed by x apart from an escape.
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace pelicon::sim
