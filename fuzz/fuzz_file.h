#pragma once
// Fuzz input handed to code that reads files: written once per input to a file of its own.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace pelicon::fuzz {

inline std::filesystem::path InputFile(const std::uint8_t* data, std::size_t size, const char* name) {
  // A folder of this process's own, removed when the fuzzer ends.
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pelicon-fuzz-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  const auto path = folder.path / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace pelicon::fuzz
