#pragma once
// A gate for code that runs on a thread of its own (the window's device worker): it waits there
// until the test lets it through, or until it is asked to stop. While it waits, the test looks at
// what it likes; nothing depends on how fast either thread runs.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace pelicon::test_support {

class Gate {
 public:
  // Waits while the gate is closed, until the test lets it through (true) or `stop` is requested
  // (false). An open gate lets everything through at once.
  bool Wait(std::stop_token stop = {}) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    if (on_wait_ && !open_) on_wait_();
    wake_.wait(lock, stop, [this] { return open_ || passes_ > 0; });
    --waiting_;
    if (open_) return true;
    if (passes_ == 0) return false;
    --passes_;
    return true;
  }

  // From now on everything waits (a gate starts open).
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  // Everything passes, what waits and what comes.
  void Open() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    wake_.notify_all();
  }
  // Lets `count` more through a closed gate.
  void Pass(int count = 1) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      passes_ += count;
    }
    wake_.notify_all();
  }
  // Whether something waits at the closed gate now.
  bool Waiting() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ > 0 && !open_ && passes_ == 0;
  }
  // Called, on the waiting thread, whenever something begins to wait at the closed gate (to wake a
  // test's event loop). Set it before the thread starts.
  void OnWait(std::function<void()> call) { on_wait_ = std::move(call); }

 private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool open_ = true;
  int passes_ = 0;
  int waiting_ = 0;
  std::function<void()> on_wait_;
};

}  // namespace pelicon::test_support
