#pragma once
// One command exchange with the tracker and the retry rule: compose the command, purge, send, read
// a reply of the command's length; repeat, with pauses, until the reply counts as received or ten
// attempts have failed.
//
// An operation is stopped from outside through a stop token, only where an exchange begins: before
// each attempt and in the pauses between attempts, never in the middle of a command or a reply (a
// read that has begun waits for its reply or its time-out).

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "device/clock.h"
#include "device/link.h"
#include "text/cp1251.h"

namespace pelicon::device {

constexpr int kMaxAttempts = 10;

// What a step that failed does to its operation.
enum class Then : std::uint8_t { kStop, kGoOn };

struct RetryPauses {
  std::uint32_t after_failure_ms = 100;  // after each failed attempt
  bool after_last = true;                // also after the tenth
  std::uint32_t before_retry_ms = 0;     // a further wait before each new attempt
};

struct StepRequest {
  // Composes the command; called again for every attempt.
  std::function<text::Cp1251String()> compose = {};
  std::uint32_t reply_size = 0;
  // Whether the received bytes count as the reply; by default, all reply_size bytes arrived.
  std::function<bool(std::string_view received)> counts = {};
  RetryPauses pauses = {};
  // Told the number of each attempt (1 to 10) just before it is composed and sent.
  std::function<void(int attempt)> on_attempt = {};
};

// Runs the exchange; the received reply, or nothing after ten failed attempts or once `stop` has
// been requested (the caller tells the two apart by the token).
std::optional<std::string> RunStep(Link& link, Clock& clock, const StepRequest& request,
                                   std::stop_token stop = {});

// One attempt: CommandText, purge, send, read. Returns the bytes received.
std::string ExchangeOnce(Link& link, const text::Cp1251String& command, std::uint32_t reply_size);

}  // namespace pelicon::device
