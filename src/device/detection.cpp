/*
 * Walks the attached FTDI devices, picks those whose description names a tracker and turns their
 * serial strings into serial numbers. For a newly found tracker it has the host show its caption,
 * read it and enable writing. last_serial carries the tracker taken up from one walk to the next,
 * so the same tracker is read only once while it stays attached.
 */
#include "device/detection.h"

#include <cstdio>

#include "text/integer_text.h"

namespace pelicon::device {
namespace {

const text::Cp1251String kNoSerial("-----");

bool IsTrackerDescription(const std::string& description) {
  return description == "VESPALINE" || description == "Quorvanta";
}

void ShowNoDevice(DetectionHost& host) {
  host.ShowSerial(kNoSerial);
  host.EnableWrite(false);
}

}  // namespace

std::int32_t SerialFromString(std::string_view serial) {
  // A number beyond 32 bits is no serial number either.
  return text::ReadLeadingInteger(serial).value_or(0);
}

text::Cp1251String SerialCaption(std::int32_t serial) {
  char caption[16];
  // %05d pads 42 to "00042"; 16 bytes also hold any 32-bit value, such as the 11 characters of
  // -2147483648.
  std::snprintf(caption, sizeof caption, "%05d", static_cast<int>(serial));
  return text::Cp1251String(caption);
}

void DetectDevice(FtdiBus& bus, Clock& clock, DetectionHost& host, std::int32_t& last_serial,
                  std::stop_token stop) {
  std::uint32_t count = 0;
  if (bus.DeviceCount(&count) != kFtOk) {
    // Without a device list nothing can be taken up: show it as no device.
    last_serial = 0;
    ShowNoDevice(host);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string description;
    // A failing description ends the whole walk, while a failing serial skips only that device.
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
    // Set before reading, so a tracker whose five attempts all fail is skipped on later walks
    // until another serial is taken up or the list comes back empty.
    last_serial = serial;
    for (std::uint32_t attempt = 0; attempt < kReadAttempts; ++attempt) {
      if (stop.stop_requested()) return;
      if (host.ReadTracker(serial_string)) {
        host.EnableWrite(true);
        break;
      }
      if (!clock.Pause(kReadRetryPauseMs, stop)) return;
    }
  }
  if (count == 0) {
    last_serial = 0;
    ShowNoDevice(host);
  }
}

}  // namespace pelicon::device
