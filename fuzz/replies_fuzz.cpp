// The reply parsers, and a whole read of a tracker whose every reply is arbitrary bytes.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "device/feedback.h"
#include "device/read_operation.h"
#include "device/reply_parse.h"

namespace {

using namespace pelicon::device;
using pelicon::config::TrackerFields;

// A device that answers each read with the next piece of the fuzz input.
class ReplayPort final : public FtdiPort {
 public:
  // Only a view is kept, so the fuzz input must outlive the port; each read moves the view forward
  // through it.
  explicit ReplayPort(std::string_view data) : data_(data) {}
  FtStatus SetDivisor(std::uint16_t) override { return kFtOk; }
  FtStatus SetTimeouts(std::uint32_t, std::uint32_t) override { return kFtOk; }
  FtStatus SetDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return kFtOk; }
  FtStatus SetFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return kFtOk; }
  FtStatus SetLatencyTimer(std::uint8_t) override { return kFtOk; }
  FtStatus Purge(std::uint32_t) override { return kFtOk; }
  // Every write is taken whole and dropped, so each command the reader sends looks delivered.
  FtStatus Write(const void*, std::uint32_t size, std::uint32_t* written) override {
    *written = size;
    return kFtOk;
  }
  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    // The first byte of each piece says how many bytes arrive.
    *received = 0;
    if (data_.empty()) return kFtOk;
    // Taking the first byte modulo size + 1 keeps the count between 0 and size: with size 10, a
    // byte of 15 gives 15 % 11 = 4 bytes, and fewer if less input is left.
    const std::uint32_t wanted = static_cast<unsigned char>(data_[0]) % (size + 1);
    data_.remove_prefix(1);
    *received = std::min<std::uint32_t>(wanted, static_cast<std::uint32_t>(data_.size()));
    std::memcpy(buffer, data_.data(), *received);
    data_.remove_prefix(*received);
    return kFtOk;
  }
  FtStatus ResetDevice() override { return kFtOk; }
  FtStatus Close() override { return kFtOk; }

 private:
  std::string_view data_;
};

// Exactly one device, named and numbered as the reader expects; each Open starts a new ReplayPort
// from the start of the same bytes.
class ReplayBus final : public FtdiBus {
 public:
  explicit ReplayBus(std::string_view data) : data_(data) {}
  FtStatus DeviceCount(std::uint32_t* count) override {
    *count = 1;
    return kFtOk;
  }
  FtStatus Description(std::uint32_t, std::string* d) override {
    *d = "Quorvanta";
    return kFtOk;
  }
  FtStatus SerialNumber(std::uint32_t, std::string* s) override {
    *s = "00042";
    return kFtOk;
  }
  FtStatus Open(std::uint32_t, std::unique_ptr<FtdiPort>* port) override {
    *port = std::make_unique<ReplayPort>(data_);
    return kFtOk;
  }

 private:
  std::string_view data_;
};

// Status, tones and error boxes are dropped, so a read runs with no user interface.
class QuietFeedback final : public Feedback {
 public:
  void SetStatus(const pelicon::text::Cp1251String&) override {}
  void SetStatusColor(StatusColor) override {}
  void SetStatusPointSize(int) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
  void ErrorBox(const pelicon::text::Cp1251String&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MatchTwoNumbers(bytes, "NCOUNT=%d,%d");
  MatchTwoNumbers(bytes, "RIZE-%d.%dg");
  // With limits of 29, 19 and 19, no field may come back longer than the largest, 29.
  for (const auto& field : QuotedFields(bytes, {29, 19, 19})) {
    if (field.size() > 29) __builtin_trap();
  }
  PrefixEquals(bytes, "EMPTY", 5);
  TextUpTo(bytes, 19);
  LittleEndian16(bytes);
  LittleEndian32(bytes);

  // The same bytes that fed the parsers above now serve as every reply the replayed tracker gives.
  ReplayBus bus(bytes);
  Link link(bus);
  VirtualClock clock;
  QuietFeedback feedback;
  TrackerFields fields;
  ReadConfiguration(link, clock, feedback, fields);
  // After a read of any replies, each field stays within its length: 19 for the address and phone,
  // 29 for the APN, 4 for the PIN and 8 for the password.
  if (fields.server_address.size() > 19 || fields.apn.size() > 29 || fields.pin.size() > 4 ||
      fields.phone.size() > 19 || fields.server_password.size() > 8) {
    __builtin_trap();
  }
  return 0;
}
