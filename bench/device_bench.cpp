// The program's own time for a whole read and a whole write of a firmware 3.6 tracker, through the
// in-process simulated tracker with no wire delay, against the time the same exchanges take on the
// wire at 1,000,000 baud with 1 ms latency per reply.

#include <string>

#include "bench_util.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "sim/sim_bus.h"

namespace {

using namespace pelicon;

// Every feedback call does nothing, so status text, colours, tones and error boxes add no time to
// the measured loops.
class QuietFeedback final : public device::Feedback {
 public:
  void SetStatus(const text::Cp1251String&) override {}
  void SetStatusColor(device::StatusColor) override {}
  void SetStatusPointSize(int) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
  void ErrorBox(const text::Cp1251String&) override {}
};

// Hands the write the fields it holds and keeps the server password the write passes back;
// recording always succeeds and enabling the write button is ignored.
class Window final : public device::WriteHost {
 public:
  config::TrackerFields Fields() override { return fields; }
  void SetServerPassword(const text::Cp1251String& password) override {
    fields.server_password = password;
  }
  void EnableWrite(bool) override {}
  bool RecordDevice(const config::TrackerFields&) override { return true; }
  config::TrackerFields fields;
};

struct Measured {
  double program_s = 0;
  double wire_s = 0;
};

// Zeroes the tracker's wire count, then runs `operation` `runs` times. Both figures are per run:
// for example 2000 runs taking 0.2 s of wall time give 100 us each, and the wire figure is the
// model's own count divided the same way.
template <typename Operation>
Measured Measure(sim::TrackerModel& tracker, int runs, Operation operation) {
  tracker.ResetWireTime();
  const double start = bench::WallSeconds();
  for (int i = 0; i < runs; ++i) operation();
  Measured m;
  m.program_s = (bench::WallSeconds() - start) / runs;
  m.wire_s = static_cast<double>(tracker.wire_time_us()) / 1e6 / runs;
  return m;
}

void Print(const char* what, const Measured& m) {
  // Program time as a percentage of wire time; for example 100 us against 25 ms of wire time is
  // 0.4%, within the 2% goal.
  const double share = m.program_s / m.wire_s * 100;
  bench::Report(what, bench::Format("%.1f us", m.program_s * 1e6),
                bench::Format("wire time %.2f ms", m.wire_s * 1e3), "at most 2%",
                share <= 2.0);
  std::printf("%-44s %.3f%% of the wire time\n", "", share);
}

}  // namespace

int main() {
  device::VirtualClock clock;
  sim::SimBus bus(&clock);
  sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  device::Link link(bus);
  link.SetTarget("00042");
  QuietFeedback feedback;
  constexpr int kRuns = 2000;

  bench::Header();
  config::TrackerFields read_fields;
  // Each run starts from empty fields, so every read fills them anew; the last read's fields
  // become the window's fields for the write.
  const Measured read = Measure(tracker, kRuns, [&] {
    read_fields = config::TrackerFields();
    device::ReadConfiguration(link, clock, feedback, read_fields);
  });
  Print("full read, firmware 3.6", read);

  Window window;
  window.fields = read_fields;
  window.fields.serial_number = text::Cp1251("00042");
  const Measured write = Measure(tracker, kRuns, [&] {
    device::WriteConfiguration(link, clock, feedback, window, 36);
  });
  Print("full write, firmware 3.6", write);
  return 0;
}
