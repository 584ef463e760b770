/*
 * Builds the settings of a tracker set up in the workshop. Each filled:: constant is copied into
 * its field, and each string_view becomes an owned string.
 */
#include "sim/tracker_settings.h"

namespace pelicon::sim {

TrackerSettings FilledSettings(std::string_view serial) {
  TrackerSettings s;
  // Setting these fields makes the GET commands answer with values rather than their unset form.
  s.server = ServerAddress{std::string(filled::kServerAddress), std::string(filled::kServerPort)};
  s.access_point = AccessPoint{std::string(filled::kApn), std::string(filled::kApnUser),
                               std::string(filled::kApnPassword)};
  s.record_period = filled::kRecordPeriod;
  s.send_period = filled::kSendPeriod;
  s.analog_period = filled::kAnalogPeriod;
  s.counter_period = filled::kCounterPeriod;
  s.cumulative_counters = filled::kCumulativeCounters;
  s.periodic_counters = filled::kPeriodicCounters;
  s.record_by_time = filled::kRecordByTime;
  s.pin = std::string(filled::kPin);
  s.server_password = std::string(filled::kServerPassword);
  s.phone = std::string(filled::kPhone);
  s.battery_phone = std::string(filled::kBatteryPhone);
  s.answer_phone1 = std::string(filled::kAnswerPhone1);
  s.answer_phone2 = std::string(filled::kAnswerPhone2);
  s.input_reports[0] = InputReport{filled::kInput1Flags, std::string(filled::kInput1Phone)};
  s.input_reports[1] = InputReport{filled::kInput2Flags, std::string(filled::kInput2Phone)};
  // The serial number is the only value taken from the caller, so each simulated tracker can carry
  // its own.
  s.serial_number = std::string(serial);
  s.max_packet = filled::kMaxPacket;
  return s;
}

}  // namespace pelicon::sim
