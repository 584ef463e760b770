/*
 * Sends one command over the link and repeats it under the step's retry rule. The link's purge,
 * send and read statuses are not checked, so only the bytes that arrive decide whether an attempt
 * succeeded.
 */
#include "device/exchange.h"

namespace pelicon::device {

std::string ExchangeOnce(Link& link, const text::Cp1251String& command, std::uint32_t reply_size) {
  link.CommandText = command.bytes();
  link.PurgeLink();
  link.SendCommand();
  std::string reply(reply_size, '\0');
  link.ReadReply(reply.data(), reply_size);
  // Keeps only the bytes that came: with reply_size 10 and 6 received, the reply is 6 bytes and
  // fails the default count.
  reply.resize(std::min<std::uint32_t>(link.BytesTransferred, reply_size));
  return reply;
}

std::optional<std::string> RunStep(Link& link, Clock& clock, const StepRequest& request,
                                   std::stop_token stop) {
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    if (attempt > 1 && request.pauses.before_retry_ms &&
        !clock.Pause(request.pauses.before_retry_ms, stop)) {
      return std::nullopt;
    }
    if (stop.stop_requested()) return std::nullopt;
    if (request.on_attempt) request.on_attempt(attempt);
    std::string received = ExchangeOnce(link, request.compose(), request.reply_size);
    const bool counts = request.counts ? request.counts(received)
                                       : received.size() == request.reply_size;
    if (counts) return received;
    // The pause after the tenth failure runs only when after_last is set; a false Pause returns
    // nothing at once.
    if ((attempt < kMaxAttempts || request.pauses.after_last) &&
        !clock.Pause(request.pauses.after_failure_ms, stop)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace pelicon::device
