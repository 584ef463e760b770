// pelicon-cli with a clock whose pauses take no time, for tests of a tracker that fails: the pauses
// asked for are written, one a line, to the file PELICON_TEST_PAUSES names.

#include <cstdlib>
#include <fstream>

#include "cli/program.h"
#include "device/clock.h"

int main(int argc, char** argv) {
  pelicon::device::VirtualClock clock;
  const int code = pelicon::cli::Main(argc, argv, clock);
  if (const char* pauses = std::getenv("PELICON_TEST_PAUSES")) {
    std::ofstream out(pauses);
    for (const std::uint32_t ms : clock.sleeps()) out << ms << '\n';
  }
  return code;
}
