#pragma once
// What the tracker keeps in its memory, and the configuration of a tracker that has been set up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelicon::sim {

struct ServerAddress {
  std::string address;
  std::string port;
  bool operator==(const ServerAddress&) const = default;
};

struct AccessPoint {
  std::string name;
  std::string user;
  std::string password;
  bool operator==(const AccessPoint&) const = default;
};

// How one input reports: the flags byte and the phone number of GSM_SET_SMS.
struct InputReport {
  std::uint8_t flags = 0xFF;
  std::string phone;
  bool operator==(const InputReport&) const = default;
};

// One value per input, as FL_CHANGE_NCOUNT and FL_CHANGE_NTEMP take them: 0 turns the mode on.
struct InputFlags {
  int first = 1;
  int second = 1;
  bool operator==(const InputFlags&) const = default;
};

// Every setting of the tracker. An empty optional is a setting never set since the memory was
// cleared; the GET commands then answer with their unset form.
struct TrackerSettings {
  std::optional<ServerAddress> server;          // GSM_SET_IP_PORT
  std::optional<AccessPoint> access_point;      // GSM_SET_APN
  std::optional<std::uint16_t> record_period;   // FL_SET_RATE
  std::optional<std::uint32_t> send_period;     // GSM_SET_PERIODSEND
  std::optional<std::uint16_t> analog_period;   // FL_SET_ADD_R
  std::optional<std::uint16_t> counter_period;  // FL_SET_COUNT_R
  InputFlags cumulative_counters;               // FL_CHANGE_NCOUNT
  InputFlags periodic_counters;                 // FL_CHANGE_NTEMP
  int record_by_time = 1;                       // FL_CHANGE_NDIST: 1 by time, 0 adaptive
  std::optional<std::string> pin;               // GSM_SET_PIN
  std::optional<std::string> server_password;   // GSM_SET_PASSWORD
  std::optional<std::string> phone;             // GSM_SET_TELNUM
  std::optional<std::string> battery_phone;     // GSM_SET_AKKNUM
  std::optional<std::string> answer_phone1;     // GSM_SET_TELUP1
  std::optional<std::string> answer_phone2;     // GSM_SET_TELUP2
  std::array<std::optional<InputReport>, 2> input_reports;  // GSM_SET_SMS,1 and ,2
  std::optional<std::string> serial_number;                 // GSM_SET_SERNUM
  std::optional<int> max_packet;                            // GSM_SET_MAXPACKET
  bool operator==(const TrackerSettings&) const = default;
};

// The configuration of a tracker that has been set up in the workshop.
namespace filled {
inline constexpr std::string_view kServerAddress = "192.0.2.10";
inline constexpr std::string_view kServerPort = "2225";
inline constexpr std::string_view kApn = "internet.mts.ru";
inline constexpr std::string_view kApnUser = "mts";
inline constexpr std::string_view kApnPassword = "kqz";
inline constexpr std::uint16_t kRecordPeriod = 30;
inline constexpr std::uint32_t kSendPeriod = 120;
inline constexpr std::uint16_t kAnalogPeriod = 60;
inline constexpr std::uint16_t kCounterPeriod = 600;
inline constexpr InputFlags kCumulativeCounters{0, 1};  // input 1 is a cumulative counter
inline constexpr InputFlags kPeriodicCounters{1, 0};    // input 2 is a periodic counter
inline constexpr int kRecordByTime = 1;
inline constexpr std::string_view kPin = "1234";
inline constexpr std::string_view kServerPassword = "kT4mZ9qw";
inline constexpr std::string_view kPhone = "+79990001122";
inline constexpr std::string_view kBatteryPhone = "+79990001133";
inline constexpr std::string_view kAnswerPhone1 = "+79990001144";
inline constexpr std::string_view kAnswerPhone2 = "+79990001155";
inline constexpr std::uint8_t kInput1Flags = 0xFA;  // report by GPRS, trigger on power (+)
inline constexpr std::string_view kInput1Phone = "+79990001166";
inline constexpr std::uint8_t kInput2Flags = 0xFF;  // no report
inline constexpr std::string_view kInput2Phone = "";
inline constexpr int kMaxPacket = 0;
}  // namespace filled

// The settings of a set-up tracker whose serial number is `serial`.
TrackerSettings FilledSettings(std::string_view serial);

}  // namespace pelicon::sim
