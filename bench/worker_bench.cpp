// The window while a silent tracker is read, on the real clock: how long after a click on "Отмена"
// the link is closed, and how late the window's events are handled meanwhile.
//
// The window (offscreen) reads an in-process simulated tracker that never answers the version
// request; each read of it takes its whole time-out (500 ms) on the wall clock, as on the wire, and
// each failed attempt is followed by the step's 100 ms pause. "Отмена" is clicked at moments spread
// over one attempt (inside the read and inside the pause), and the time to the link's close is
// noted by the port. The event latency is the lateness of a 10 ms timer of the window's thread
// through a silent read, beside the same read run on the window's thread, as it used to be.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "app/Main.h"
#include "app/services.h"
#include "bench_util.h"
#include "device/clock.h"
#include "device/link.h"
#include "device/read_operation.h"
#include "fleet/status_recorder.h"
#include "sim/faults.h"
#include "sim/sim_bus.h"
#include "support/forwarding_bus.h"

namespace {

using namespace pelicon;
using Clock = std::chrono::steady_clock;

// A read that gets less than it asked for takes the read time-out in all, on the wall clock; the
// moment of the last close is kept.
class WireBus final : public test_support::ForwardingBus {
 public:
  using ForwardingBus::ForwardingBus;
  Clock::time_point closed{};

 protected:
  std::unique_ptr<device::FtdiPort> Wrap(std::unique_ptr<device::FtdiPort> port) override {
    return std::make_unique<Port>(std::move(port), *this);
  }

 private:
  class Port final : public test_support::ForwardingPort {
   public:
    Port(std::unique_ptr<device::FtdiPort> port, WireBus& bus)
        : ForwardingPort(std::move(port)), bus_(bus) {}
    device::FtStatus SetTimeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
      read_timeout_ms_ = read_ms;
      return ForwardingPort::SetTimeouts(read_ms, write_ms);
    }
    device::FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
      const auto began = Clock::now();
      const device::FtStatus status = ForwardingPort::Read(buffer, size, received);
      if (*received < size) {
        std::this_thread::sleep_until(began + std::chrono::milliseconds(read_timeout_ms_));
      }
      return status;
    }
    device::FtStatus Close() override {
      bus_.closed = Clock::now();
      return ForwardingPort::Close();
    }

   private:
    WireBus& bus_;
    std::uint32_t read_timeout_ms_ = 0;
  };
};

class NoDialogs final : public app::Dialogs {
 public:
  std::optional<QString> ChooseOpenFile(const QString&) override { return std::nullopt; }
  std::optional<QString> ChooseSaveFile(const QString&) override { return std::nullopt; }
  bool ConfirmReplace(const QString&) override { return false; }
  bool Question(const QString&) override { return true; }
  app::UnsavedChoice AskUnsavedChanges(const QString&) override {
    return app::UnsavedChoice::kDiscard;
  }
  void ErrorBox(const QString&) override {}
};

class SilentDesktop final : public app::Desktop {
 public:
  void OpenUrl(const QString&) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
};

// Runs the window's events for `ms` milliseconds.
void RunEvents(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, ms - static_cast<int>(timer.elapsed()));
  }
}

void RunUntilIdle(TPeliconForm& form) {
  while (form.DeviceBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The lateness of a 10 ms timer's ticks while `work` runs on the window's thread, or while the
// window's events run until `done` says so; in milliseconds, sorted (at least one tick).
std::vector<double> TimerLateness(const std::function<void()>& work,
                                  const std::function<bool()>& done) {
  std::vector<double> late;
  QElapsedTimer since;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    late.push_back(std::max(0.0, static_cast<double>(since.nsecsElapsed()) / 1e6 - 10.0));
    since.restart();
  });
  since.start();
  ticks.start();
  work();
  // A tick that fell due while `work` held the thread is taken too.
  while (!done() || late.empty()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  ticks.stop();
  std::sort(late.begin(), late.end());
  return late;
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  sim::SimBus trackers;
  trackers.Plug({"00042", "Quorvanta", "RIZE-3.6g", true})
      .InjectFault("FL_READ_VERSION", sim::Fault::Silence(), sim::kAlways);
  WireBus bus(trackers);
  device::SteadyClock clock;
  NoDialogs dialogs;
  SilentDesktop desktop;
  app::FormServices services{.bus = &bus,
                             .clock = &clock,
                             .dialogs = &dialogs,
                             .desktop = &desktop,
                             .ini_file_name = folder.filePath(QStringLiteral("pelicon.ini")),
                             .ini_copy_file_name = {}};
  TPeliconForm form(services);
  form.show();
  // Start-up detection begins reading the silent tracker: it is cancelled at once.
  RunEvents(100);
  form.ButtonCancel->click();
  RunUntilIdle(form);

  bench::Header();
  // "Отмена" at moments spread over one attempt (the read's 500 ms, then the 100 ms pause), once
  // the read has run for a few attempts.
  std::vector<double> to_close, to_idle;
  for (int moment = 0; moment < 600; moment += 40) {
    form.Button1->click();
    RunEvents(1200 + moment);
    const auto clicked = Clock::now();
    form.ButtonCancel->click();
    RunUntilIdle(form);
    const auto idle = Clock::now();
    to_close.push_back(std::chrono::duration<double, std::milli>(bus.closed - clicked).count());
    to_idle.push_back(std::chrono::duration<double, std::milli>(idle - clicked).count());
  }
  const double close_mean = std::accumulate(to_close.begin(), to_close.end(), 0.0) /
                            static_cast<double>(to_close.size());
  const double close_worst = *std::max_element(to_close.begin(), to_close.end());
  const double idle_worst = *std::max_element(to_idle.begin(), to_idle.end());
  bench::Report("click on \"Отмена\" to link closed, mean/worst",
                bench::Format("%.0f", close_mean) + bench::Format(" / %.0f ms", close_worst),
                "read time-out 500 ms", "under 600 ms", close_worst < 600);
  bench::Report("click on \"Отмена\" to window idle, worst", bench::Format("%.0f ms", idle_worst),
                "read time-out 500 ms", "under 600 ms", idle_worst < 600);

  // Event latency through a whole silent read (10 attempts: 6 s), worker and window's thread.
  const std::vector<double> on_worker =
      TimerLateness([&] { form.Button1->click(); }, [&] { return !form.DeviceBusy(); });
  device::Link link(bus);
  link.SetTarget("00042");
  fleet::StatusRecorder quiet;
  const std::vector<double> on_window = TimerLateness(
      [&] {
        config::TrackerFields fields;
        device::ReadConfiguration(link, clock, quiet, fields);
      },
      [] { return true; });
  const auto p99 = [](const std::vector<double>& late) {
    return late[std::min(late.size() - 1, late.size() * 99 / 100)];
  };
  bench::Report("event latency, silent read, p99/worst",
                bench::Format("%.1f", p99(on_worker)) + bench::Format(" / %.1f ms", on_worker.back()),
                bench::Format("on the window's thread %.0f ms", on_window.back()), "under 50 ms",
                on_worker.back() < 50);
  return 0;
}
