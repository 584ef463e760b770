#pragma once
// One simulated tracker served on an endpoint in the simulators' folder, so that the program in
// another process finds it and talks to it as to a tracker on the USB cable.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/tracker_model.h"

namespace pelicon::sim {

class EndpointServer {
 public:
  EndpointServer(TrackerModel& model, std::string folder);
  ~EndpointServer();
  EndpointServer(const EndpointServer&) = delete;
  EndpointServer& operator=(const EndpointServer&) = delete;

  // Plugs the tracker in: claims its serial string in the folder, clears an endpoint left behind
  // by a simulator that is no longer running, and listens. False, with the reason, when another
  // running simulator has this serial string or the endpoint cannot be made.
  bool PlugIn(std::string* error);
  // Answers every client until `stop_fd` becomes readable or the tracker is pulled out (see
  // TrackerModel::UnplugAfter), then pulls it out.
  void Serve(int stop_fd);
  // Removes the endpoint; the tracker is gone for every client.
  void PullOut();

  const std::string& endpoint_path() const { return endpoint_path_; }
  // Called with each command the tracker received, as it is received.
  void set_on_command(std::function<void(const std::string&)> on_command) {
    on_command_ = std::move(on_command);
  }
  // Each reply is held back for the time it and its command take on the wire at 1,000,000 baud
  // and the reply latency of 1 ms (TrackerModel::wire_time_us), as a tracker on the cable answers.
  void set_wire_delay(bool on) { wire_delay_ = on; }

 private:
  using Clock = std::chrono::steady_clock;
  struct PendingRead {
    std::uint32_t size;
    Clock::time_point deadline;
  };
  struct Client {
    int fd;
    std::string in;
    std::string out;
    std::optional<PendingRead> read;
    bool hang_up = false;  // drop once `out` is sent
  };

  bool ClaimSerial(std::string* error);
  void Accept();
  // Takes in what the client sent; false when it is gone.
  bool Receive(Client& client);
  void HandleRequests(Client& client);
  // The reply to one request, or nothing when a read must wait or the tracker has just left.
  std::optional<std::string> Handle(Client& client, const std::string& request);
  std::string FinishRead(Client& client);
  // The reply bytes a read may take now.
  std::size_t Available() const;
  // A pending read can be answered: its bytes have come, or its time is up.
  bool ReadDue(const Client& client, Clock::time_point now) const;
  void LogNewCommands();
  void Drop(Client& client);
  void Flush(Client& client);

  TrackerModel& model_;
  std::string folder_;
  std::string endpoint_path_;
  std::pair<std::uint64_t, std::uint64_t> endpoint_file_;  // device and inode once in place
  std::string lock_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::vector<Client> clients_;
  int holder_ = -1;  // the client that holds the device open, by its socket
  std::uint32_t read_timeout_ms_ = 500;
  std::size_t commands_logged_ = 0;
  std::function<void(const std::string&)> on_command_;
  bool wire_delay_ = false;
  Clock::time_point replies_ready_{};  // with the wire delay: when the queued replies have come
};

}  // namespace pelicon::sim
