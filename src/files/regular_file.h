#pragma once
// Reading files that never waits: the file is opened without blocking and what was opened is
// checked before anything is read, so a named pipe, a device or a folder given as a file name is
// refused at once instead of holding the program until something writes to it.

#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>

namespace pelicon::files {

enum class ReadStatus {
  kRead,
  kMissing,     // no such file (or a folder on its path is missing)
  kNotRegular,  // a named pipe, a device, a folder
  kFailed,      // there, but it cannot be opened or read (no permission, an input error)
};

// A regular file opened for reading, as a stream buffer: `std::istream in(&file)`. A read error
// after the file was opened ends its content early and is told by Failed().
class InputFile final : public std::streambuf {
 public:
  InputFile();
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  ReadStatus Open(const std::filesystem::path& path);
  bool Failed() const { return failed_; }

 protected:
  int_type underflow() override;

 private:
  void Close();

#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  std::unique_ptr<char[]> buffer_;
  bool failed_ = false;
};

// Reads the whole of a regular file as bytes; `content` holds them only when kRead is returned.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string* content);

}  // namespace pelicon::files
