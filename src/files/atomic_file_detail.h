#pragma once
// The parts of a whole-file write that differ between the systems. The target has had its
// symbolic links followed already.

#include <filesystem>
#include <string_view>

#include "files/atomic_file.h"

namespace pelicon::files::detail {

// Tries at a free temporary name before giving up on the folder.
constexpr int kTemporaryNameAttempts = 16;

// A name for the temporary file beside `target`, different on every call.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

bool WriteResolved(const std::filesystem::path& target, std::string_view content,
                   const WriteOptions& options);

bool FlushResolved(const std::filesystem::path& target);

}  // namespace pelicon::files::detail
