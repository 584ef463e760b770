#pragma once
// How far the work on each tracker has got, shown while it runs: on a terminal a line per tracker
// that is drawn over as the work goes on and taken away when it ends; elsewhere, or when only
// results are wanted, nothing.
//
// Several trackers may work at the same time, each reporting from a thread of its own.
//
// The device library reports a status text after each step, and before each attempt of a step
// which step of how many it is at (device::Feedback::SetProgress). Whatever a report does not know
// is left out of the line.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/catalog.h"

namespace pelicon::cli {

struct Count {
  std::uint32_t n = 0;
  std::uint32_t of = 0;
};

struct ProgressReport {
  std::string tracker = {};             // its serial number as shown: "00042"
  std::optional<Count> run = {};        // detection's reads of the tracker
  std::optional<Count> step = {};       // the step of the operation
  std::optional<Count> attempt = {};    // the attempt of the step
  std::string status = {};              // the last status text (UTF-8)
};

class Progress {
 public:
  virtual ~Progress() = default;
  // The tracker's line as it is now.
  virtual void Show(const ProgressReport& report) = 0;
  // The work has ended: the lines go, before the results are printed.
  virtual void Finish() = 0;
};

// The line of a report: "00042: read 2 of 5, step 3 of 16, attempt 4 of 10: GSM_GET_APN$". A run,
// a step or an attempt is told only past the first (a first run is no news), a step always.
std::string ProgressLine(const ProgressReport& report, const Catalog& tr);

// Lines drawn on `terminal` (standard error), or none at all when `shown` is false.
std::unique_ptr<Progress> MakeProgress(bool shown, std::ostream& terminal, const Catalog& tr);

}  // namespace pelicon::cli
