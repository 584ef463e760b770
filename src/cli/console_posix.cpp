#include <unistd.h>

#include "cli/console.h"

namespace pelicon::cli {

void PrepareConsole() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

// The environment is where a POSIX system keeps the user's language.
std::string SystemLocale() { return "C"; }

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace pelicon::cli
