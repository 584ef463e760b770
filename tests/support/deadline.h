#pragma once
// Running file operations that must not wait on a named pipe (support/named_pipe.h). A watchdog
// takes over once the deadline has passed, so that the test fails instead of hanging the whole
// suite: on Unix it opens the pipe from both sides, so that an operation waiting on it goes on; on
// Windows, where a thread waiting on a pipe cannot be freed from outside, it ends the test program.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pelicon::test_support {

constexpr std::chrono::seconds kPipeDeadline{5};

// The path as UTF-8, for messages.
inline std::string Shown(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Watches one named pipe while it lives, and takes over once the deadline has passed.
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
#ifdef _WIN32
    std::fprintf(stderr, "the test waited on %s for %lld s\n", Shown(pipe_).c_str(),
                 static_cast<long long>(kPipeDeadline.count()));
    std::_Exit(1);
#else
    // Held open for reading and writing, the pipe takes whatever is written into it: a thread that
    // waits to open it, or to read from it, goes on.
    const int fd = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
    char sink[4096];
    do {
      while (fd >= 0 && ::read(fd, sink, sizeof sink) > 0) {
      }
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped_; }));
    if (fd >= 0) ::close(fd);
#endif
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
    std::fprintf(stderr, "the operation on %s never returned\n", Shown(path).c_str());
    std::_Exit(1);
  }
  EXPECT_FALSE(watchdog.Fired()) << "the operation waited on " << Shown(path) << " for "
                                 << kPipeDeadline.count() << " s";
  return result.get();
}

}  // namespace pelicon::test_support
