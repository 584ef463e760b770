#pragma once
// A simulated tracker on a bus with a virtual clock, the link to it, and a record of what the
// operations showed the user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/write_operation.h"
#include "sim/sim_bus.h"
#include "text/cp1251.h"

namespace pelicon::device::testing {

using config::TrackerFields;

// Everything shown, in order, as readable UTF-8 lines: "status ...", "red", "black", "size 12",
// "tone 550/100", "box ...".
class RecordingFeedback final : public Feedback {
 public:
  void SetStatus(const text::Cp1251String& text) override {
    status = text::Cp1251ToUtf8(text);
    events.push_back("status " + status);
  }
  void SetStatusColor(StatusColor color) override {
    red = color == StatusColor::kRed;
    events.push_back(red ? "red" : "black");
  }
  void SetStatusPointSize(int points) override {
    events.push_back("size " + std::to_string(points));
  }
  void Tone(std::uint32_t hz, std::uint32_t ms) override {
    events.push_back("tone " + std::to_string(hz) + "/" + std::to_string(ms));
  }
  void ErrorBox(const text::Cp1251String& text) override {
    events.push_back("box " + text::Cp1251ToUtf8(text));
  }

  std::vector<std::string> Tones() const {
    std::vector<std::string> tones;
    for (const auto& e : events) {
      if (e.rfind("tone ", 0) == 0) tones.push_back(e);
    }
    return tones;
  }

  std::string status;
  bool red = false;
  std::vector<std::string> events;
};

// The window's side of a write: the fields it holds, the write button, and the database step
// (succeeding unless told otherwise), each recorded.
class FakeWindow final : public WriteHost {
 public:
  FakeWindow() = default;
  explicit FakeWindow(TrackerFields start) : fields(std::move(start)) {}
  TrackerFields Fields() override {
    ++fields_asked;
    return fields;
  }
  void SetServerPassword(const text::Cp1251String& password) override {
    fields.server_password = password;
  }
  void EnableWrite(bool enabled) override { write_enabled = enabled; }
  bool RecordDevice(const TrackerFields& f) override {
    recorded.push_back(f);
    return record_succeeds;
  }

  TrackerFields fields;
  bool write_enabled = true;
  bool record_succeeds = true;
  int fields_asked = 0;
  std::vector<TrackerFields> recorded;
};

class OperationFixture : public ::testing::Test {
 protected:
  sim::TrackerModel& Plug(sim::TrackerSetup setup) {
    sim::TrackerModel& tracker = bus.Plug(std::move(setup));
    link.SetTarget(tracker.setup().serial);
    return tracker;
  }
  sim::PortRecord& Port(const std::string& serial = "00042") { return bus.Record(serial); }
  // The command names the tracker received, in order.
  static std::vector<std::string> Names(const std::vector<std::string>& commands) {
    std::vector<std::string> names;
    for (const auto& c : commands) names.push_back(c.substr(0, c.find_first_of(",$")));
    return names;
  }

  VirtualClock clock;
  sim::SimBus bus{&clock};
  Link link{bus};
  RecordingFeedback feedback;
};

}  // namespace pelicon::device::testing
