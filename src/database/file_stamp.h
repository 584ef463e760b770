#pragma once
// What a database file was when this program last read or wrote it, so that a save can tell
// whether another program has changed it since.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pelicon::database {

// A 64-bit FNV-1a hash of a file's bytes, added piece by piece.
class ContentHash {
 public:
  void Add(char byte) {
    value_ = (value_ ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
    ++size_;
  }
  void Add(std::string_view bytes) {
    for (char byte : bytes) Add(byte);
  }
  std::uint64_t value() const { return value_; }
  std::uintmax_t size() const { return size_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
  std::uintmax_t size_ = 0;
};

struct FileStamp {
  std::filesystem::path path;  // empty: no file
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time{};
  std::uint64_t hash = 0;  // of the whole content

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` as it is now (it is read whole). A file that is not there has
// only its path; one that is there but cannot be read has no hash.
FileStamp ReadFileStamp(const std::filesystem::path& path);

// The stamp of a file whose content is known: just written, or just read through `hash`.
FileStamp StampOf(const std::filesystem::path& path, const ContentHash& hash);

}  // namespace pelicon::database
