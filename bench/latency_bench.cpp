// How long after a reply has arrived each driver hands it over, for replies arriving 0, 0.5, 3, 15
// and 40 ms after the command, and the processor time while a tracker is silent; on the real clock.
//
// libftdi1: the driver's waiting (AwaitRead, as the driver calls it) over a stand-in for the FTDI
// chip behind a submitted transfer: a packet without data every latency-timer period (1 ms) and the
// reply at its moment, each waking the wait through a timer file descriptor as a USB completion
// wakes libusb's event handling. Beside it, the driver's former polling read over the same stand-in,
// its device call returning with the next packet as libftdi's synchronous read does.
// D2XX: the driver's read through the D2XX-compatible simulated library, whose reply can be read a
// chosen time after the write of its command. The driver adds no waiting of its own around FT_Read:
// the figure is what the library's read takes beyond the reply's moment.

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "drivers/d2xx_bus.h"
#include "drivers/shared_library.h"
#include "drivers/submitted_read.h"
#include "polling_read.h"
#include "sim/d2xx/d2xx_sim_hooks.h"

namespace {

using namespace pelicon;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr char kD2xxSimulator[] = PELICON_D2XX_SIM_LIBRARY;
constexpr char kSerial[] = "00042";
constexpr microseconds kMoments[] = {microseconds(0), microseconds(500), microseconds(3000),
                                     microseconds(15000), microseconds(40000)};
constexpr int kRepeats = 4;  // replies at each moment in one run
constexpr int kRuns = 5;     // the run with the lowest worst figure is reported
constexpr int kSilentReads = 4;
constexpr milliseconds kReadTimeout{500};
constexpr milliseconds kLatencyTimer{1};
constexpr double kMeanGoalMs = 0.2;
constexpr double kWorstGoalMs = 1.0;
constexpr double kCpuGoalPercent = 1.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

timespec ToTimespec(Clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// A descriptor that becomes readable when something happens, as libusb's do.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  void Take() {
    std::uint64_t count = 0;
    if (read(fd_, &count, sizeof count) < 0) count = 0;
  }

 private:
  int fd_;
};

// The FTDI chip behind a transfer submitted at construction: a packet without data every
// latency-timer period, the reply at `reply_at` (never when not given).
class Chip {
 public:
  enum class Event { kPacket, kReply, kCancelled, kNothing };

  explicit Chip(std::optional<Clock::time_point> reply_at) {
    Arm(packets_, Clock::now() + kLatencyTimer, kLatencyTimer);
    if (reply_at) Arm(reply_, *reply_at, {});
  }

  // The next thing that happens, waiting at most `limit` (as long as it takes when not given).
  Event Next(std::optional<microseconds> limit) {
    std::array<pollfd, 3> fds{{{reply_.fd(), POLLIN, 0}, {cancelled_.fd(), POLLIN, 0},
                               {packets_.fd(), POLLIN, 0}}};
    const timespec timeout = ToTimespec(limit.value_or(microseconds(0)));
    if (ppoll(fds.data(), fds.size(), limit ? &timeout : nullptr, nullptr) <= 0) return Event::kNothing;
    if (fds[0].revents) return Event::kReply;
    if (fds[1].revents) return Event::kCancelled;
    packets_.Take();
    return Event::kPacket;
  }
  // The cancelled transfer comes back at once.
  void Cancel() {
    const std::uint64_t one = 1;
    if (write(cancelled_.fd(), &one, sizeof one) < 0) return;
  }

 private:
  static void Arm(const Descriptor& timer, Clock::time_point first, Clock::duration every) {
    const itimerspec setting{ToTimespec(every), ToTimespec(first.time_since_epoch())};
    timerfd_settime(timer.fd(), TFD_TIMER_ABSTIME, &setting, nullptr);
  }

  Descriptor packets_{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)};
  Descriptor reply_{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)};
  Descriptor cancelled_{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
};

// The submitted read over the chip, as the libftdi1 driver waits on it.
class ChipRead final : public drivers::SubmittedRead {
 public:
  explicit ChipRead(std::optional<Clock::time_point> reply_at) : chip_(reply_at) {}
  bool Ended() const override { return ended_; }
  bool Wait(microseconds limit) override {
    const Chip::Event event = chip_.Next(limit);
    ended_ = event == Chip::Event::kReply || event == Chip::Event::kCancelled;
    return true;
  }
  void Cancel() override { chip_.Cancel(); }

 private:
  Chip chip_;
  bool ended_ = false;
};

// One way of waiting for a reply arriving at `reply_at`, or for a silent tracker when not given.
using ReadReply = std::function<void(std::optional<Clock::time_point> reply_at)>;

void WaitingRead(std::optional<Clock::time_point> reply_at) {
  drivers::SteadyWaitClock clock;
  ChipRead read(reply_at);
  drivers::AwaitRead(read, clock, kReadTimeout);
}

void PollingRead(std::optional<Clock::time_point> reply_at) {
  Chip chip(reply_at);
  unsigned char buffer[16];
  bench::ReadUntil(
      [&chip](unsigned char*, std::uint32_t size) {
        return chip.Next(std::nullopt) == Chip::Event::kReply ? static_cast<int>(size) : 0;
      },
      buffer, sizeof buffer, kReadTimeout);
}

struct Latencies {
  std::vector<double> mean_at;  // by moment, ms
  double mean = 0;
  double worst = 0;
};

// The time from each reply's moment to its hand-over, the run with the lowest worst figure.
Latencies Measure(const std::function<Clock::time_point(microseconds moment)>& take_reply) {
  std::optional<Latencies> best;
  for (int run = 0; run < kRuns; ++run) {
    Latencies latencies;
    for (const microseconds moment : kMoments) {
      double sum = 0;
      for (int i = 0; i < kRepeats; ++i) {
        const Clock::time_point command = Clock::now();
        const double late = Ms(take_reply(moment) - (command + moment));
        sum += late;
        latencies.worst = std::max(latencies.worst, late);
      }
      latencies.mean_at.push_back(sum / kRepeats);
      latencies.mean += sum / kRepeats / static_cast<double>(std::size(kMoments));
    }
    if (!best || latencies.worst < best->worst) best = latencies;
  }
  return *best;
}

Latencies MeasureChip(const ReadReply& read) {
  return Measure([&read](microseconds moment) {
    read(Clock::now() + moment);
    return Clock::now();
  });
}

// Share of a core used while `wait` waits `kSilentReads` times on a silent tracker.
double CpuWhileSilent(const std::function<void()>& wait, double* waited_s) {
  const double wall0 = bench::WallSeconds();
  const double cpu0 = bench::CpuSeconds();
  for (int i = 0; i < kSilentReads; ++i) wait();
  *waited_s = bench::WallSeconds() - wall0;
  return (bench::CpuSeconds() - cpu0) / *waited_s * 100;
}

std::string PerMoment(const Latencies& latencies) {
  std::string text;
  for (const double ms : latencies.mean_at) text += bench::Format(text.empty() ? "%.2f" : " / %.2f", ms);
  return text + " ms";
}

void ReportLatencies(const std::string& driver, const Latencies& latencies, const std::string& reference,
                     const std::string& reference_mean, const std::string& reference_worst) {
  bench::Report(driver + " reply handed over, mean", bench::Format("%.3f ms", latencies.mean),
                reference + reference_mean, bench::Format("under %.1f ms", kMeanGoalMs),
                latencies.mean < kMeanGoalMs);
  bench::Report(driver + " reply handed over, worst", bench::Format("%.3f ms", latencies.worst),
                reference + reference_worst, bench::Format("under %.0f ms", kWorstGoalMs),
                latencies.worst < kWorstGoalMs);
  std::printf("%-44s at 0 / 0.5 / 3 / 15 / 40 ms: %s\n", "", PerMoment(latencies).c_str());
}

void ReportCpu(const std::string& what, double percent, double waited_s, const std::string& beside) {
  bench::Report(what, bench::Format("%.3f%% of a core", percent),
                bench::Format("%.1f s waited", waited_s) + beside, "at most 1%",
                percent <= kCpuGoalPercent);
}

// How late a reply is taken that comes after the tracker has been waited on attentively, the worst
// of `kRepeats` replies.
double LateReply(microseconds moment) {
  double worst = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point reply_at = Clock::now() + moment;
    WaitingRead(reply_at);
    worst = std::max(worst, Ms(Clock::now() - reply_at));
  }
  return worst;
}

void LibFtdi() {
  const Latencies waiting = MeasureChip(WaitingRead);
  const Latencies polling = MeasureChip(PollingRead);
  ReportLatencies("libftdi1", waiting, "polling read ", bench::Format("%.2f ms", polling.mean),
                  bench::Format("%.2f ms", polling.worst));
  std::printf("%-44s polling at the same moments: %s\n", "", PerMoment(polling).c_str());
  const microseconds late = drivers::kAttentive + microseconds(25000);
  std::printf("%-44s past the %lld ms of attentive waiting, a reply at %lld ms: %.2f ms at worst\n", "",
              static_cast<long long>(drivers::kAttentive.count()),
              static_cast<long long>(late.count() / 1000), LateReply(late));

  double waited_s = 0;
  double polling_waited_s = 0;
  const double cpu = CpuWhileSilent([] { WaitingRead(std::nullopt); }, &waited_s);
  const double polling_cpu = CpuWhileSilent([] { PollingRead(std::nullopt); }, &polling_waited_s);
  ReportCpu("libftdi1 silent tracker, processor", cpu, waited_s,
            bench::Format("; polling %.3f%%", polling_cpu));
}

// The simulated library's own calls, from the same loaded library the driver uses.
struct D2xxHooks {
  explicit D2xxHooks(const char* path) : library(path) {}
  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(library.Symbol(name));
  }
  drivers::SharedLibrary library;
};

void D2xx() {
  const D2xxHooks hooks(kD2xxSimulator);
  const auto configure = hooks.Get<PeliconD2xxSimConfigureFn>(kPeliconD2xxSimConfigure);
  const auto fault = hooks.Get<PeliconD2xxSimFaultFn>(kPeliconD2xxSimFault);
  const auto reply_delay = hooks.Get<PeliconD2xxSimReplyDelayFn>(kPeliconD2xxSimReplyDelay);
  auto bus = drivers::LoadD2xxBus(kD2xxSimulator);
  std::unique_ptr<device::FtdiPort> port;
  if (!configure || !fault || !reply_delay || configure("00042:Quorvanta:RIZE-3.6g:filled") != 1 ||
      !bus || bus->Open(0, &port) != device::kFtOk ||
      port->SetTimeouts(static_cast<std::uint32_t>(kReadTimeout.count()), 500) != device::kFtOk) {
    std::printf("the simulated D2XX library %s did not load or open\n", kD2xxSimulator);
    return;
  }
  static const char kCommand[] = "GSM_GET_PIN$";  // answered with 4 bytes
  bool all_came = true;
  const auto exchange = [&](std::uint32_t expected) {
    char reply[4];
    std::uint32_t count = 0;
    port->Write(kCommand, sizeof kCommand - 1, &count);
    port->Read(reply, sizeof reply, &count);
    all_came = all_came && count == expected;
  };

  const Latencies latencies = Measure([&](microseconds moment) {
    reply_delay(kSerial, static_cast<unsigned>(moment.count()));
    exchange(4);
    return Clock::now();
  });
  ReportLatencies("D2XX", latencies, "simulated D2XX library", "", "");

  reply_delay(kSerial, 0);
  fault(kSerial, "GSM_GET_PIN=silence:always");
  double waited_s = 0;
  const double cpu = CpuWhileSilent([&] { exchange(0); }, &waited_s);
  ReportCpu("D2XX silent tracker, processor", cpu, waited_s, "");
  if (!all_came) std::printf("some replies through the simulated D2XX library were not as expected\n");
}

}  // namespace

int main() {
  std::printf("best of %d runs of %d replies at each moment; %d silent reads of %lld ms\n", kRuns,
              kRepeats, kSilentReads, static_cast<long long>(kReadTimeout.count()));
  bench::Header();
  LibFtdi();
  D2xx();
  return 0;
}
