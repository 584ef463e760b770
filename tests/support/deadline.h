#pragma once
// Running file operations that must not wait on a named pipe. A watchdog opens the pipe from both
// sides once the deadline has passed, so that an operation waiting on it goes on and the test fails
// instead of hanging the whole suite.

#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace pelicon::test_support {

constexpr std::chrono::seconds kPipeDeadline{5};

// Makes a named pipe; fails the test when it cannot.
inline void MakePipe(const std::filesystem::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// Watches one named pipe while it lives. Once the deadline has passed, it holds the pipe open for
// reading and writing and takes whatever is written into it: a thread that waits to open it, or to
// read from it, goes on.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::filesystem::path pipe) : pipe_(std::move(pipe)) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~PipeWatchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

  // Whether the deadline passed while it watched.
  bool Fired() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, kPipeDeadline, [this] { return stopped_; })) return;
    fired_ = true;
    const int fd = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
    char sink[4096];
    do {
      while (fd >= 0 && ::read(fd, sink, sizeof sink) > 0) {
      }
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped_; }));
    if (fd >= 0) ::close(fd);
  }

  std::filesystem::path pipe_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// The result of `operation`, run on a thread of its own and given kPipeDeadline to return while
// `path` (a named pipe, or any other path the operation must not wait on) has no other end.
template <typename Operation>
auto WithinDeadline(const std::filesystem::path& path, Operation operation) {
  std::packaged_task<decltype(operation())()> task(std::move(operation));
  auto result = task.get_future();
  PipeWatchdog watchdog(path);
  std::thread(std::move(task)).detach();
  if (result.wait_for(3 * kPipeDeadline) != std::future_status::ready) {
    std::fprintf(stderr, "the operation on %s never returned\n", path.c_str());
    std::_Exit(1);
  }
  EXPECT_FALSE(watchdog.Fired()) << "the operation waited on " << path << " for "
                                 << kPipeDeadline.count() << " s";
  return result.get();
}

}  // namespace pelicon::test_support

#else
#include <filesystem>

namespace pelicon::test_support {

// Windows has no named pipes in the file system: the operation is simply run.
template <typename Operation>
auto WithinDeadline(const std::filesystem::path&, Operation operation) {
  return operation();
}

}  // namespace pelicon::test_support

#endif
