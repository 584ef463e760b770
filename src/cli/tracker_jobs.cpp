/*
 * Runs fleet::ConfigureTracker for each chosen tracker. Each job gets a Link over its own bus and
 * a TrackerFeedback of its own, and writes its outcome into the slot of its index. A single
 * tracker runs on the calling thread; several run each on their own jthread. The settings,
 * recorder, environment and progress are shared by every job.
 */
#include "cli/tracker_jobs.h"

#include <memory>
#include <thread>

#include "cli/output.h"
#include "cli/tracker_feedback.h"
#include "device/link.h"

namespace pelicon::cli {
namespace {

fleet::JobOutcome ConfigureOne(device::FtdiBus& bus, const AttachedDevice& tracker,
                               const fleet::JobSettings& settings,
                               fleet::TrackerRecorder& recorder, const Environment& env,
                               Progress& progress) {
  device::Link link(bus);
  TrackerFeedback feedback(progress, env.tr, SerialText(tracker.serial));
  return fleet::ConfigureTracker(link, env.clock, feedback, recorder, tracker.serial_string,
                                 settings);
}

}  // namespace

std::vector<fleet::JobOutcome> ConfigureTrackers(const std::vector<const AttachedDevice*>& trackers,
                                                 const fleet::JobSettings& settings,
                                                 fleet::TrackerRecorder& recorder,
                                                 const Environment& env, Progress& progress) {
  std::vector<fleet::JobOutcome> outcomes(trackers.size());
  // The devices are listed for every job before any starts.
  std::vector<std::unique_ptr<device::FtdiBus>> buses;
  for (std::size_t i = 0; i < trackers.size(); ++i) buses.push_back(env.make_bus());
  if (trackers.size() == 1) {
    // A single tracker needs no thread.
    outcomes[0] = ConfigureOne(*buses[0], *trackers[0], settings, recorder, env, progress);
    return outcomes;
  }
  {
    // A jthread joins when it is destroyed, so leaving this block waits for every job. The
    // references the lambdas capture therefore stay valid until then.
    std::vector<std::jthread> jobs;
    for (std::size_t i = 0; i < trackers.size(); ++i) {
      jobs.emplace_back([&, i] {
        // Each thread writes only its own element `i`, which the vector holds from the start, so
        // no element is written twice.
        outcomes[i] = ConfigureOne(*buses[i], *trackers[i], settings, recorder, env, progress);
      });
    }
  }  // every job has ended
  return outcomes;
}

}  // namespace pelicon::cli
