#pragma once

namespace pelicon::database {

class DeviceList {};

}  // namespace pelicon::database
