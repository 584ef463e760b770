#pragma once
// What the drivers' tests need on every system: a folder of their own, files as bytes, variables of
// the process's environment, and waiting for what another thread or process does.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/environment.h"
#include "support/temporary_folder.h"

namespace pelicon::drivers::testing {

inline constexpr std::chrono::seconds kGenerousWait{15};

// Polls `condition` with short pauses until it holds or `limit` has passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = kGenerousWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

using TempFolder = test_support::TempFolder;

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using test_support::SetEnvironment;

}  // namespace pelicon::drivers::testing
