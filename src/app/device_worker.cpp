/*
 * Start hands a job to one long-lived thread through fields guarded by mutex_ and wakes it on
 * wake_. Run runs the job with its stop token and posts its end back. Call posts like Post but
 * waits on the same condition variable until the call has run or Shutdown releases it. The
 * adapters carry the window's feedback and write host over these two.
 */
#include "app/device_worker.h"

#include <memory>
#include <utility>

namespace pelicon::app {

DeviceWorker::DeviceWorker(QObject* window) : window_(window) {}

DeviceWorker::~DeviceWorker() { Shutdown(); }

bool DeviceWorker::Start(Job job, std::function<void()> finished) {
  // busy_ clears only in the posted end of the previous job, so a new job cannot start before the
  // last one's finished has run.
  if (busy_) return false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (quit_) return false;
    source_ = std::stop_source();
    job_ = std::move(job);
    job_stop_ = source_.get_token();
    finished_ = std::move(finished);
  }
  busy_ = true;
  // The thread is created on the first start and reused; later starts only wake it.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_all();
  return true;
}

void DeviceWorker::Cancel() {
  if (busy_) source_.request_stop();
}

void DeviceWorker::Shutdown() {
  source_.request_stop();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    // Set under the lock a waiting Call uses, so after the notify that Call returns false and the
    // join below does not wait behind it.
    released_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeviceWorker::Run() {
  for (;;) {
    Job job;
    std::function<void()> finished;
    std::stop_token stop;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || job_; });
      if (quit_) return;
      // Taking the job empties job_, so the wait blocks again until Start hands over the next one.
      job = std::exchange(job_, nullptr);
      finished = std::exchange(finished_, nullptr);
      stop = std::exchange(job_stop_, {});
    }
    job(stop);
    // Posts run in order, so busy_ clears after finished and after everything the job posted.
    Post([this, finished = std::move(finished)] {
      if (finished) finished();
      busy_ = false;
    });
  }
}

void DeviceWorker::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection);
}

bool DeviceWorker::Call(std::function<void()> call) {
  struct State {
    bool done = false;
  };
  const auto state = std::make_shared<State>();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (released_) return false;
  }
  Post([this, state, call = std::move(call)] {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (released_) return;
    }
    call();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // Set under the waiter's lock, so its wakeup is not missed.
      state->done = true;
    }
    wake_.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [&] { return state->done || released_; });
  return state->done;
}

void PostedFeedback::SetStatus(const text::Cp1251String& text) {
  worker_.Post([&window = window_, text] { window.SetStatus(text); });
}

void PostedFeedback::SetStatusColor(device::StatusColor color) {
  worker_.Post([&window = window_, color] { window.SetStatusColor(color); });
}

void PostedFeedback::SetStatusPointSize(int points) {
  worker_.Post([&window = window_, points] { window.SetStatusPointSize(points); });
}

void PostedFeedback::Tone(std::uint32_t hz, std::uint32_t ms) { window_.Tone(hz, ms); }

void PostedFeedback::ErrorBox(const text::Cp1251String& text) {
  worker_.Call([&window = window_, &text] { window.ErrorBox(text); });
}

void PostedFeedback::SetProgress(const device::Progress& progress) {
  worker_.Post([&window = window_, progress] { window.SetProgress(progress); });
}

config::TrackerFields PostedWriteHost::Fields() {
  config::TrackerFields fields;
  // While the window is going away, the fields from the last answered call are returned, or
  // default fields if no call was answered.
  if (worker_.Call([&] { fields = window_.Fields(); })) last_fields_ = std::move(fields);
  return last_fields_;
}

void PostedWriteHost::SetServerPassword(const text::Cp1251String& password) {
  worker_.Post([&window = window_, password] { window.SetServerPassword(password); });
}

void PostedWriteHost::EnableWrite(bool enabled) {
  worker_.Post([&window = window_, enabled] { window.EnableWrite(enabled); });
}

bool PostedWriteHost::RecordDevice(const config::TrackerFields& fields) {
  bool recorded = false;
  worker_.Call([&] { recorded = window_.RecordDevice(fields); });
  return recorded;
}

}  // namespace pelicon::app
