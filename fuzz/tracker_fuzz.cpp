// The simulated tracker's command parser against arbitrary bytes from the host.

#include <cstdint>
#include <string_view>

#include "sim/tracker_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pelicon::sim::TrackerModel tracker({"00042", "Quorvanta", "RIZE-3.6g", size % 2 == 0});
  tracker.Receive(std::string_view(reinterpret_cast<const char*>(data), size));
  tracker.Send(1 << 20);
  return 0;
}
