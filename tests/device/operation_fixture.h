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
using text::Cp1251;

// A configuration as a technician fills it in.
inline TrackerFields Configuration() {
  TrackerFields f;
  f.server_address = Cp1251("192.0.2.10");
  f.server_port = Cp1251("2225");
  f.apn = Cp1251("internet.beeline.ru");
  f.apn_user = Cp1251("beeline");
  f.apn_password = Cp1251("vortlan");
  f.input1_gprs = true;
  f.input1_trigger = 1;
  f.input1_phone = Cp1251("9125553311");
  f.input2_sms = true;
  f.input2_gprs = true;
  f.input2_trigger = 0;
  f.input2_phone = Cp1251("");
  f.serial_number = Cp1251("00042");
  f.pin = Cp1251("1234");
  f.phone = Cp1251("5553311");
  f.battery_phone = Cp1251("");
  f.answer_phone1 = Cp1251("9125550000");
  f.answer_phone2 = Cp1251("");
  f.input1_mode = config::InputMode::kPeriodic;
  f.input2_mode = config::InputMode::kNormal;
  f.recording_period = Cp1251("30");
  f.sending_period = Cp1251("120");
  f.analog_period = Cp1251("3600");
  f.counter_period = Cp1251("600");
  f.server_password = Cp1251("abc");
  f.write_method = 0;
  return f;
}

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
