#pragma once
// Finding a tracker among the attached FTDI devices: by its USB description, with its FTDI serial
// number (1 to 99999) as the tracker's serial number.

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "device/clock.h"
#include "device/ftdi.h"
#include "text/cp1251.h"

namespace pelicon::device {

// What detection does to the window.
class DetectionHost {
 public:
  virtual ~DetectionHost() = default;
  virtual void ShowSerial(const text::Cp1251String& caption) = 0;  // the SerNum caption
  virtual void EnableWrite(bool enabled) = 0;                 // Button5
  // Reads the tracker whose FTDI serial string is `serial`; true when the read ran to its end.
  virtual bool ReadTracker(const std::string& serial) = 0;
};

constexpr std::uint32_t kReadAttempts = 5;
constexpr std::uint32_t kReadRetryPauseMs = 1000;
constexpr std::int32_t kMaxSerial = 99999;

// The serial number in a serial string: leading white space, an optional sign, decimal digits up to
// the first other character; 0 without digits or beyond the 32-bit range.
std::int32_t SerialFromString(std::string_view serial);

// The SerNum caption of a serial number: five digits with leading zeros.
text::Cp1251String SerialCaption(std::int32_t serial);

// Walks the attached devices once. `last_serial` is the serial number of the tracker taken up last
// (0: none attached). A stop requested through `stop` (the host's read has seen it too) ends the
// walk: no further read attempt, pause or device.
void DetectDevice(FtdiBus& bus, Clock& clock, DetectionHost& host, std::int32_t& last_serial,
                  std::stop_token stop = {});

}  // namespace pelicon::device
