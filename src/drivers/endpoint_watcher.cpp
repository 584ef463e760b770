/*
 * Calls back when a simulator appears or disappears, by watching its folder with inotify on Linux;
 * other systems get no watcher. Start creates a nonblocking inotify descriptor and a stop pipe,
 * watches the folder, and only then starts the thread running Run. Run polls the inotify
 * descriptor and the pipe together. The destructor writes one byte to the pipe to end Run, joins
 * the thread, and closes the descriptors afterwards, so the thread never polls a closed one. When
 * the folder vanishes, Run retries watching it every kRetryMs.
 */
#include "drivers/endpoint_watcher.h"

#include "drivers/local_endpoint.h"

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#endif

namespace pelicon::drivers {
namespace {

#ifdef __linux__

// A simulator renames its endpoint into place once it listens, and removes it when it ends. One
// that is killed cannot remove it, but the system closes its lock file, which is open for writing.
constexpr std::uint32_t kEndpointEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// IN_ONLYDIR makes the watch fail when the path is not a directory.
constexpr std::uint32_t kWatchedEvents = kEndpointEvents | IN_CLOSE_WRITE | IN_ONLYDIR;
// While the folder is gone, how often to try to make it again.
constexpr int kRetryMs = 1000;

// Removal of the watch and queue overflow always count, since either can hide changes. Other
// events count only when they name an endpoint or a lock file.
bool Matters(const inotify_event& event) {
  if (event.mask & (IN_IGNORED | IN_Q_OVERFLOW)) return true;
  if (event.len == 0) return false;
  const std::string_view name(event.name);
  if (event.mask & kEndpointEvents) return endpoint::IsEndpointName(name);
  if (event.mask & IN_CLOSE_WRITE) return endpoint::IsLockName(name);
  return false;
}

class InotifyWatcher final : public EndpointWatcher {
 public:
  InotifyWatcher(std::string folder, std::function<void()> on_change)
      : folder_(std::move(folder)), on_change_(std::move(on_change)) {}

  bool Start() {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // On failure the descriptors already made stay in the members; the destructor closes them, and
    // no thread is joined.
    if (inotify_ < 0 || pipe2(stop_, O_CLOEXEC) != 0) return false;
    if (!Watch()) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  ~InotifyWatcher() override {
    if (thread_.joinable()) {
      const char byte = 0;
      // Retried on EINTR so the stop byte is surely written before the join.
      while (write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int fd : {inotify_, stop_[0], stop_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

 private:
  bool Watch() {
    std::string error;
    if (!endpoint::MakeSimulatorFolder(folder_, &error)) return false;
    return inotify_add_watch(inotify_, folder_.c_str(), kWatchedEvents) >= 0;
  }

  void Run() {
    bool watching = true;
    for (;;) {
      pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      // Waits without limit while watching; otherwise wakes every kRetryMs to try the folder
      // again.
      const int n = poll(fds, 2, watching ? -1 : kRetryMs);
      if (n < 0 && errno != EINTR) return;
      // Checked before anything else, so a stop request wins over pending events.
      if (fds[1].revents) return;
      if (!watching) {
        // The folder was removed: once it is back, what is in it may have changed.
        if ((watching = Watch())) on_change_();
        continue;
      }
      // Covers EINTR and the case of nothing readable on the inotify descriptor.
      if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
      bool changed = false;
      bool lost = false;
      alignas(inotify_event) char buffer[8192];
      for (;;) {
        // The descriptor is nonblocking, so the loop drains every queued event and ends when read
        // returns -1.
        const ssize_t got = read(inotify_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          changed = changed || Matters(*event);
          lost = lost || (event->mask & IN_IGNORED);
          // Events vary in length: a fixed header followed by `len` bytes of name.
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      // IN_IGNORED means the watch was removed. If watching again fails, the next loop waits
      // kRetryMs and retries.
      if (lost) watching = Watch();
      // A batch of matching events yields a single callback.
      if (changed) on_change_();
    }
  }

  std::string folder_;
  std::function<void()> on_change_;
  int inotify_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

#endif

}  // namespace

std::unique_ptr<EndpointWatcher> WatchSimulatorFolder(std::function<void()> on_change) {
  return WatchSimulatorFolder(std::move(on_change), endpoint::SimulatorFolder());
}

std::unique_ptr<EndpointWatcher> WatchSimulatorFolder(std::function<void()> on_change,
                                                      const std::string& folder) {
#ifdef __linux__
  auto watcher = std::make_unique<InotifyWatcher>(folder, std::move(on_change));
  // A failed Start destroys the watcher, whose destructor closes whatever was opened.
  if (!watcher->Start()) return nullptr;
  return watcher;
#else
  (void)on_change;
  (void)folder;
  return nullptr;
#endif
}

}  // namespace pelicon::drivers
