// Reading files: only a regular file is read, and nothing ever waits for a writer.

#include "files/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/named_pipe.h"

namespace pelicon::files {
namespace {

namespace fs = std::filesystem;
using settings::PutFile;
using settings::TempFolder;

TEST(RegularFileTest, OnlyARegularFileIsRead) {
  TempFolder folder;
  // The literal stops at its embedded \0, so the file holds "bytes\r\n\x1A". A read must give back
  // those bytes with the \r\n and \x1A untranslated.
  PutFile(folder / "file", "bytes\r\n\x1A\0end");
  fs::create_directory(folder / "folder");
  const test_support::NamedPipe pipe(folder / "pipe");
  struct Case {
    fs::path path;
    ReadStatus status;
  };
  std::vector<Case> cases = {
      {folder / "file", ReadStatus::kRead},
      {folder / "missing", ReadStatus::kMissing},
      {folder / "file" / "below", ReadStatus::kMissing},
      {folder / "folder", ReadStatus::kNotRegular},
      {pipe.path(), ReadStatus::kNotRegular},
  };
#ifdef _WIN32
  cases.push_back({"NUL", ReadStatus::kNotRegular});  // the null device
#else
  fs::create_symlink("file", folder / "link");
  cases.push_back({folder / "link", ReadStatus::kRead});
  // Devices that would never end, or never answer.
  cases.push_back({"/dev/zero", ReadStatus::kNotRegular});
  cases.push_back({"/dev/full", ReadStatus::kNotRegular});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(test_support::Shown(c.path));
    // Any status other than kRead must leave the output string exactly as it was.
    std::string content = "before";
    EXPECT_EQ(test_support::WithinDeadline(c.path, [&] { return ReadWholeFile(c.path, &content); }),
              c.status);
    EXPECT_EQ(content, c.status == ReadStatus::kRead ? "bytes\r\n\x1A" : "before");
  }
}

TEST(RegularFileTest, AFileLargerThanOneBufferIsStreamedWhole) {
  TempFolder folder;
  std::string bytes;
  // About 200000 bytes of numbered lines, each ending in \r\n, so any byte lost or repeated
  // between buffers changes the text.
  for (int i = 0; bytes.size() < 200000; ++i) bytes += std::to_string(i) + "\r\n";
  PutFile(folder / "big", bytes);

  InputFile file;
  ASSERT_EQ(file.Open(folder / "big"), ReadStatus::kRead);
  std::istream in(&file);
  std::string head(10, '\0');
  // The first ten bytes come through read() and the rest through a character iterator, so both
  // ways of drawing from the buffer are covered.
  in.read(head.data(), 10);
  const std::string rest(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(head + rest, bytes);
  EXPECT_FALSE(file.Failed());
  // Opening another file starts over.
  PutFile(folder / "small", "x");
  // Reopening the same InputFile must drop whatever was left unread of the big file.
  ASSERT_EQ(file.Open(folder / "small"), ReadStatus::kRead);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(&file), {}), "x");
}

}  // namespace
}  // namespace pelicon::files
