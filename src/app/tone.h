#pragma once

#include <cstdint>

namespace pelicon::app {

// Sounds a tone of `hz` for `ms` milliseconds and returns when it has played: true. Returns false
// at once when there is no sound device.
bool PlayTone(std::uint32_t hz, std::uint32_t ms);

}  // namespace pelicon::app
