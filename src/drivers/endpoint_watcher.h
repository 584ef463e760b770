#pragma once
// Tells when a simulated tracker is started or ended, from the changes in the simulators' folder.
// The callback runs on the watcher's own thread: it should only post a message to the window.

#include <functional>
#include <memory>
#include <string>

namespace pelicon::drivers {

class EndpointWatcher {
 public:
  virtual ~EndpointWatcher() = default;
};

// Watches the simulators' folder of this user (created when missing, so that it can be watched).
// One callback may stand for several changes that came together. Nothing when the folder cannot be
// made or the system offers no folder events.
std::unique_ptr<EndpointWatcher> WatchSimulatorFolder(std::function<void()> on_change);
std::unique_ptr<EndpointWatcher> WatchSimulatorFolder(std::function<void()> on_change,
                                                      const std::string& folder);

}  // namespace pelicon::drivers
