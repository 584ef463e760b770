#include "fleet/write_and_check.h"

namespace pelicon::fleet {

WriteCheckOutcome WriteAndCheck(device::Link& link, device::Clock& clock,
                                device::Feedback& feedback, device::WriteHost& host,
                                int firmware_version, bool verify, std::stop_token stop) {
  WriteCheckOutcome outcome;
  outcome.write = device::WriteConfiguration(link, clock, feedback, host, firmware_version, stop);
  outcome.written = host.Fields();
  if (outcome.write.ok && verify) {
    outcome.check = CheckWrite(link, clock, outcome.written, firmware_version, stop);
  }
  return outcome;
}

}  // namespace pelicon::fleet
