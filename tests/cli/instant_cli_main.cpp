// pelicon-cli with a clock whose pauses take no time, for tests of a tracker that fails: the pauses
// asked for are written, one a line, to the file PELICON_TEST_PAUSES names. Trackers written at the
// same time share the clock from threads of their own.

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "cli/program.h"
#include "device/clock.h"

namespace {

class LockedClock final : public pelicon::device::Clock {
 public:
  std::uint64_t NowMs() override {
    const std::lock_guard lock(mutex_);
    return clock_.NowMs();
  }
  void Sleep(std::uint32_t ms) override {
    const std::lock_guard lock(mutex_);
    clock_.Sleep(ms);
  }
  std::vector<std::uint32_t> sleeps() {
    const std::lock_guard lock(mutex_);
    return clock_.sleeps();
  }

 private:
  std::mutex mutex_;
  pelicon::device::VirtualClock clock_;
};

}  // namespace

int main(int argc, char** argv) {
  LockedClock clock;
  const int code = pelicon::cli::Main(argc, argv, clock);
  if (const char* pauses = std::getenv("PELICON_TEST_PAUSES")) {
    std::ofstream out(pauses);
    for (const std::uint32_t ms : clock.sleeps()) out << ms << '\n';
  }
  return code;
}
