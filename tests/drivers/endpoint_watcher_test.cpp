// The watch on the simulators' folder tells when a simulated tracker is started or ended.

#include "drivers/endpoint_watcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include "drivers/local_bus.h"
#include "drivers/process_support.h"

namespace pelicon::drivers {
namespace {

using testing::Process;
using testing::WaitUntil;

// Each test gets its own runtime folder, a bus that lists the simulators in that folder, and a
// watcher whose callback only bumps an atomic counter that the test then polls.
class EndpointWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder path is handed over before the folder exists; the first test checks that the
    // watcher made it with owner-only permissions.
    watcher = WatchSimulatorFolder([this] { ++changes; }, folder);
    ASSERT_NE(watcher, nullptr);
  }
  std::unique_ptr<Process> Start(const std::string& serial) {
    return std::make_unique<Process>(PELICON_TRACKER_SIM, std::vector<std::string>{"--serial", serial},
                                     runtime.path());
  }
  std::uint32_t Count() {
    std::uint32_t count = 0;
    bus.DeviceCount(&count);
    return count;
  }
  // Waits for a change to be reported after what was seen so far.
  bool WaitForChange() {
    const int before = seen;
    const bool changed = WaitUntil([&] { return changes.load() > before; });
    // seen catches up with the latest count even when the wait timed out, so several changes from
    // one event satisfy one wait and not the next.
    seen = changes.load();
    return changed;
  }

  testing::TempFolder runtime;
  // Declaration order matters: runtime comes before folder and bus, so its path exists when they
  // are built, and watcher comes last, so it is destroyed first.
  std::string folder = (runtime.path() / "pelicon-sim").string();
  LocalBus bus{folder};
  std::atomic<int> changes{0};
  int seen = 0;
  std::unique_ptr<EndpointWatcher> watcher;
};

TEST_F(EndpointWatcherTest, MakesTheMissingFolderClosedToOthers) {
  struct stat info{};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the permission bits are compared: 0700 is read, write and search for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(EndpointWatcherTest, ReportsASimulatorStartedAndEnded) {
  auto sim = Start("00042");
  ASSERT_TRUE(WaitForChange());
  // By the time the change is reported the simulator can be listed.
  EXPECT_EQ(Count(), 1u);
  sim->Stop(SIGTERM);
  ASSERT_TRUE(WaitForChange());
  EXPECT_EQ(Count(), 0u);
}

TEST_F(EndpointWatcherTest, ReportsASimulatorThatWasKilled) {
  auto sim = Start("00042");
  ASSERT_TRUE(WaitForChange());
  ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
  // Any changes from the start-up that came after the first wait are dropped, so the next wait
  // needs a change caused by the kill itself.
  seen = changes.load();
  sim->Stop(SIGKILL);
  ASSERT_TRUE(WaitForChange());
  EXPECT_EQ(Count(), 0u);
}

TEST_F(EndpointWatcherTest, KeepsWatchingWhenTheFolderIsRemovedAndMadeAgain) {
  // Nothing else is started after the removal, so the folder that comes back is the watcher's own
  // doing.
  std::filesystem::remove(folder);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::is_directory(folder); }));
  // The changes from the removal and the re-creation are discarded, so the wait below needs the
  // simulator's own change.
  seen = changes.load();
  auto sim = Start("00107");
  ASSERT_TRUE(WaitForChange());
  ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
}

}  // namespace
}  // namespace pelicon::drivers
