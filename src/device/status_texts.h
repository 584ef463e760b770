#pragma once
// Status texts shared by the device operations.

#include <string>
#include <string_view>

#include "device/ftdi.h"

namespace pelicon::device {

// The text for a link that did not open (UTF-8): the operation's usual words, with a hint on what to
// do when the system refused access to the device.
std::string OpenFailureText(FtStatus status, std::string_view usual);

}  // namespace pelicon::device
