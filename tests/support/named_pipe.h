#pragma once
// A named pipe that nothing is ever written into, for tests of operations that must not wait on
// one. On Unix it is a FIFO in the file system. Windows keeps its pipes apart from the folders of a
// disk, under \\.\pipe\, so there the pipe gets a name of that folder made from the folder and the
// name asked for; a pipe cannot take the place of a file in a folder of the disk.

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <sys/stat.h>
#endif

namespace pelicon::test_support {

class NamedPipe {
 public:
  // Fails the test when the pipe cannot be made.
  explicit NamedPipe(const std::filesystem::path& wanted) {
#ifdef _WIN32
    path_ = std::filesystem::path(L"\\\\.\\pipe\\" + wanted.parent_path().filename().wstring() +
                                  L"-" + wanted.filename().wstring());
    // Every open takes an instance of its own: enough for every open a test makes.
    for (int i = 0; i < kInstances; ++i) {
      const HANDLE instance = CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX,
                                               PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                               4096, 4096, 0, nullptr);
      EXPECT_NE(instance, INVALID_HANDLE_VALUE) << "cannot make the pipe " << path_;
      if (instance != INVALID_HANDLE_VALUE) instances_.push_back(instance);
    }
#else
    path_ = wanted;
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << "cannot make the pipe " << path_;
#endif
  }
  ~NamedPipe() {
#ifdef _WIN32
    for (const HANDLE instance : instances_) CloseHandle(instance);
#endif
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Whether it is still a pipe (on Windows nothing can take its place).
  bool StillAPipe() const {
#ifdef _WIN32
    return true;
#else
    return std::filesystem::is_fifo(path_);
#endif
  }

 private:
  std::filesystem::path path_;
#ifdef _WIN32
  static constexpr int kInstances = 16;
  std::vector<HANDLE> instances_;
#endif
};

}  // namespace pelicon::test_support
