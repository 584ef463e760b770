// pelicon-cli: the work of the window from a terminal or a script.

#include "cli/program.h"
#include "device/clock.h"

int main(int argc, char** argv) {
  pelicon::device::SteadyClock clock;
  return pelicon::cli::Main(argc, argv, clock);
}
