#pragma once
// File systems mounted for one test and unmounted after it: a small tmpfs (a full disk, a folder
// where no new file can be made) and a read-only view of a folder. Tests run as root, so folder
// permissions alone never make a write fail. Mounting needs the right to mount (root in the host's
// mount namespace, CAP_SYS_ADMIN); where it is missing, the test is skipped with the reason.

#ifndef _WIN32
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace pelicon::test_support {

class TestMount {
 public:
  // tmpfs with mount options such as "size=64k,nr_inodes=3" on the folder `at` (made if missing).
  static TestMount Tmpfs(const std::filesystem::path& at, const std::string& options) {
    TestMount mount(at);
    std::filesystem::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      mount.why_ = "cannot mount a tmpfs on " + at.string() + ": " + std::strerror(errno);
    } else {
      mount.mounted_ = true;
    }
    return mount;
  }

  // The folder `at` itself, from now on read-only for everyone, root included.
  static TestMount ReadOnly(const std::filesystem::path& at) {
    TestMount mount(at);
    if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      mount.why_ = "cannot bind-mount " + at.string() + ": " + std::strerror(errno);
      return mount;
    }
    mount.mounted_ = true;
    if (::mount(nullptr, at.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      mount.why_ = "cannot make " + at.string() + " read-only: " + std::strerror(errno);
    }
    return mount;
  }

  TestMount(TestMount&& other) noexcept
      : at_(std::move(other.at_)), mounted_(other.mounted_), why_(std::move(other.why_)) {
    other.mounted_ = false;
  }
  TestMount& operator=(TestMount&&) = delete;
  ~TestMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }

  // Empty when the mount is in place; otherwise why not.
  const std::string& Why() const { return why_; }

 private:
  explicit TestMount(std::filesystem::path at) : at_(std::move(at)) {}

  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace pelicon::test_support

// Skips the test when `mount` is not in place.
#define SKIP_UNLESS_MOUNTED(mount)                       \
  if (!(mount).Why().empty()) {                          \
    GTEST_SKIP() << (mount).Why();                       \
  }

#endif
