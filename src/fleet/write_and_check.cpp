/*
 * Runs the device write and keeps the fields the host holds afterwards, even when the write
 * failed. Only after a successful write with verify on does CheckWrite read them back.
 */
#include "fleet/write_and_check.h"

namespace pelicon::fleet {

WriteCheckOutcome WriteAndCheck(device::Link& link, device::Clock& clock,
                                device::Feedback& feedback, device::WriteHost& host,
                                int firmware_version, bool verify) {
  WriteCheckOutcome outcome;
  outcome.write = device::WriteConfiguration(link, clock, feedback, host, firmware_version);
  outcome.written = host.Fields();
  if (outcome.write.ok && verify) {
    outcome.check = CheckWrite(link, clock, outcome.written, firmware_version);
  }
  return outcome;
}

}  // namespace pelicon::fleet
