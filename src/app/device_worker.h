#pragma once
// The thread on which the window's device operations run, and the only way between it and the
// window's thread. While a tracker is read or written the window keeps repainting, can be moved,
// and its tabs can be browsed.
//
// Who may touch what:
// - The link, the bus and the clock (and LastSerial, which detection keeps) belong to the worker
//   while a job runs: only the job touches them then. The window's thread touches them only while
//   no job runs.
// - One job at a time: Start refuses while one runs. The window defers device-change messages that
//   arrive meanwhile and runs detection once the job has ended, and it disables what would start
//   another operation or change what is being read or written (the setting fields, the read and
//   write buttons, the file commands). So detection never runs beside another operation.
// - A job reaches the window only through Post (run on the window's thread later, not waited for)
//   and Call (run on the window's thread while the job waits). Both run in the order they were
//   made, and a job's `finished` runs after everything it posted. The device library sees neither:
//   it talks to the Feedback, WriteHost and DetectionHost the window gives it, and the adapters
//   below carry those calls across.
// - The window never waits for the worker. Only Shutdown joins it, and it first lets every Call
//   that waits, or would wait, return without running.
// - Cancel requests a stop through the job's stop token. The device library looks at it where an
//   exchange begins and in its pauses, never in the middle of a command or a reply, so a cancelled
//   job closes the link within one read's time-out (500 ms).
// - A job may run several device operations one after another (detection and its reads, or a read,
//   a write and a read-back in a row): they share its stop token, so one Cancel ends them all.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "device/feedback.h"
#include "device/write_operation.h"

namespace pelicon::app {

class DeviceWorker {
 public:
  using Job = std::function<void(std::stop_token stop)>;

  // Posts and calls run on the thread of `window`, and are dropped once it is destroyed.
  explicit DeviceWorker(QObject* window);
  ~DeviceWorker();
  DeviceWorker(const DeviceWorker&) = delete;
  DeviceWorker& operator=(const DeviceWorker&) = delete;

  // --- The window's thread --------------------------------------------------------------------
  // Starts `job` on the worker; `finished` runs on the window's thread after the job and everything
  // it posted. False, and nothing starts, while another job runs.
  bool Start(Job job, std::function<void()> finished);
  // From Start until `finished` has returned.
  bool Busy() const { return busy_; }
  // Asks the running job to stop; nothing when none runs.
  void Cancel();
  bool CancelRequested() const { return busy_ && source_.stop_requested(); }
  // Cancels the running job, releases its calls and waits for the thread to end. No job starts
  // afterwards.
  void Shutdown();

  // --- The worker's thread --------------------------------------------------------------------
  // Runs `call` on the window's thread, in order with the posts, without waiting for it.
  void Post(std::function<void()> call);
  // Runs `call` on the window's thread and waits for it. False when it did not run because the
  // window is going away.
  bool Call(std::function<void()> call);

 private:
  void Run();

  QObject* window_;
  bool busy_ = false;        // the window's thread only
  std::stop_source source_;  // of the running job; replaced by Start, under mutex_
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job has come, a call has returned, or Shutdown
  // The job handed over by Start, with its stop token and its end.
  Job job_;
  std::stop_token job_stop_;
  std::function<void()> finished_;
  bool quit_ = false;      // Shutdown: the thread ends
  bool released_ = false;  // Shutdown: calls return without running
};

// A device operation's feedback on the worker. What it shows goes to the window's own feedback,
// posted in order; the error box is waited for. A tone is sound, not the window: it sounds here, on
// the worker, so that the operation waits for it and the window does not (the window's Tone must
// therefore be safe to call from the worker).
class PostedFeedback final : public device::Feedback {
 public:
  PostedFeedback(DeviceWorker& worker, device::Feedback& window)
      : worker_(worker), window_(window) {}
  void SetStatus(const text::Cp1251String& text) override;
  void SetStatusColor(device::StatusColor color) override;
  void SetStatusPointSize(int points) override;
  void Tone(std::uint32_t hz, std::uint32_t ms) override;
  void ErrorBox(const text::Cp1251String& text) override;
  void SetProgress(const device::Progress& progress) override;

 private:
  DeviceWorker& worker_;
  device::Feedback& window_;
};

// The window's side of a write, on the worker: each call runs on the window's thread. The fields
// and the database step are waited for, as the write needs their answers; the rest is posted.
class PostedWriteHost final : public device::WriteHost {
 public:
  PostedWriteHost(DeviceWorker& worker, device::WriteHost& window)
      : worker_(worker), window_(window) {}
  // The window's fields; once the window is going away, the fields it gave last.
  config::TrackerFields Fields() override;
  void SetServerPassword(const text::Cp1251String& password) override;
  void EnableWrite(bool enabled) override;
  // False also when the window is going away: nothing is recorded and the write ends.
  bool RecordDevice(const config::TrackerFields& fields) override;

 private:
  DeviceWorker& worker_;
  device::WriteHost& window_;
  config::TrackerFields last_fields_;
};

}  // namespace pelicon::app
