#pragma once
// The fleet job (fleet/fleet_job.h) run on the trackers a command chose: each on a link of its own,
// several at the same time, each in a thread of its own with its own view of the devices, its
// progress line showing what its job shows.

#include <vector>

#include "cli/attached_devices.h"
#include "cli/environment.h"
#include "cli/progress.h"
#include "fleet/fleet_job.h"

namespace pelicon::cli {

// The outcome of each tracker's job, in the order of `trackers`. `recorder` and the journal of
// `settings` are shared by the jobs.
std::vector<fleet::JobOutcome> ConfigureTrackers(const std::vector<const AttachedDevice*>& trackers,
                                                 const fleet::JobSettings& settings,
                                                 fleet::TrackerRecorder& recorder,
                                                 const Environment& env, Progress& progress);

}  // namespace pelicon::cli
