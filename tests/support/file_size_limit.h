#pragma once
// A limit on the size of the files the process writes (RLIMIT_FSIZE), for one test: every write
// beyond it fails as on a full disk. SIGXFSZ is ignored meanwhile, so the write only reports the
// failure.

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>

namespace pelicon::test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace pelicon::test_support

#endif
