#include "device/detection.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace pelicon::device {
namespace {

const std::string kNoSerial = "-----";

bool IsTrackerDescription(const std::string& description) {
  return description == "VESPALINE" || description == "Quorvanta";
}

void ShowNoDevice(DetectionHost& host) {
  host.ShowSerial(kNoSerial);
  host.EnableWrite(false);
}

}  // namespace

std::int32_t SerialFromString(std::string_view serial) {
  std::size_t pos = 0;
  while (pos < serial.size() && (serial[pos] == ' ' || (serial[pos] >= '\t' && serial[pos] <= '\r'))) {
    ++pos;
  }
  bool negative = false;
  if (pos < serial.size() && (serial[pos] == '+' || serial[pos] == '-')) negative = serial[pos++] == '-';
  std::int64_t value = 0;
  for (; pos < serial.size() && serial[pos] >= '0' && serial[pos] <= '9'; ++pos) {
    value = std::min<std::int64_t>(value * 10 + (serial[pos] - '0'),
                                   std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
  }
  if (negative) value = -value;
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value);
}

std::string SerialCaption(std::int32_t serial) {
  char caption[16];
  std::snprintf(caption, sizeof caption, "%05d", static_cast<int>(serial));
  return caption;
}

void DetectDevice(FtdiBus& bus, Clock& clock, DetectionHost& host, std::int32_t& last_serial) {
  std::uint32_t count = 0;
  if (bus.DeviceCount(&count) != kFtOk) {
    // Without a device list nothing can be taken up: show it as no device.
    last_serial = 0;
    ShowNoDevice(host);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string description;
    if (bus.Description(i, &description) != kFtOk) break;
    if (!IsTrackerDescription(description)) continue;
    std::string serial_string;
    if (bus.SerialNumber(i, &serial_string) != kFtOk) continue;
    const std::int32_t serial = SerialFromString(serial_string);
    if (serial < 1 || serial > kMaxSerial) {
      ShowNoDevice(host);
      continue;
    }
    if (serial == last_serial) continue;
    host.ShowSerial(SerialCaption(serial));
    last_serial = serial;
    for (std::uint32_t attempt = 0; attempt < kReadAttempts; ++attempt) {
      if (host.ReadTracker(serial_string)) {
        host.EnableWrite(true);
        break;
      }
      clock.Sleep(kReadRetryPauseMs);
    }
  }
  if (count == 0) {
    last_serial = 0;
    ShowNoDevice(host);
  }
}

}  // namespace pelicon::device
