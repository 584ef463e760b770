#include "cli/program.h"

#include <cstdlib>
#include <iostream>

#include "cli/console.h"
#include "cli/run.h"
#include "drivers/system_bus.h"

namespace pelicon::cli {
namespace {

// The locale that names the language of messages: the environment's, as on POSIX systems, or the
// system's.
std::string MessageLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return SystemLocale();
}

}  // namespace

int Main(int argc, char** argv, device::Clock& clock) {
  PrepareConsole();
  Environment env{.make_bus = []() -> std::unique_ptr<device::FtdiBus> {
                    return drivers::MakeSystemBus();
                  },
                  .clock = clock,
                  .out = std::cout,
                  .err = std::cerr,
                  .tr = Catalog(LanguageOfLocale(MessageLocale())),
                  .terminal = StandardErrorIsTerminal()};
  const ExitCode code = Run(Utf8Arguments(argc, argv), env);
  std::cout.flush();
  return static_cast<int>(code);
}

}  // namespace pelicon::cli
