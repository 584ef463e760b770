#pragma once
// What the commands of pelicon-cli work with: the devices, the clock, the output streams, the
// user's language and whether progress may be drawn. The program gives the system's; tests may
// give others.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/catalog.h"
#include "device/clock.h"
#include "device/ftdi.h"

namespace pelicon::cli {

struct Environment {
  // The attached devices, merged from every driver; made only by the commands that need them.
  std::function<std::unique_ptr<device::FtdiBus>()> make_bus;
  device::Clock& clock;
  std::ostream& out;  // results
  std::ostream& err;  // errors, warnings and progress
  Catalog tr;
  bool terminal = false;  // standard error is a terminal
  bool quiet = false;     // results only: no progress

  // One line on standard error.
  void Error(std::string_view line) const { err << "pelicon-cli: " << line << '\n'; }
};

// A file name given on the command line (UTF-8), and a file name as a message shows it.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace pelicon::cli
