// Reading files: only a regular file is read, and nothing ever waits for a writer.

#include "files/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <string>

#include "settings/temp_folder.h"
#include "support/deadline.h"

namespace pelicon::files {
namespace {

namespace fs = std::filesystem;
using settings::PutFile;
using settings::TempFolder;

TEST(RegularFileTest, OnlyARegularFileIsRead) {
  TempFolder folder;
  PutFile(folder / "file", "bytes\r\n\x1A\0end");
  fs::create_directory(folder / "folder");
  test_support::MakePipe(folder / "pipe");
  fs::create_symlink("file", folder / "link");
  const struct {
    fs::path path;
    ReadStatus status;
  } cases[] = {
      {folder / "file", ReadStatus::kRead},
      {folder / "link", ReadStatus::kRead},
      {folder / "missing", ReadStatus::kMissing},
      {folder / "file" / "below", ReadStatus::kMissing},
      {folder / "folder", ReadStatus::kNotRegular},
      {folder / "pipe", ReadStatus::kNotRegular},
      // Devices that would never end, or never answer.
      {"/dev/zero", ReadStatus::kNotRegular},
      {"/dev/full", ReadStatus::kNotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string content = "before";
    EXPECT_EQ(test_support::WithinDeadline(c.path, [&] { return ReadWholeFile(c.path, &content); }),
              c.status);
    EXPECT_EQ(content, c.status == ReadStatus::kRead ? "bytes\r\n\x1A" : "before");
  }
}

TEST(RegularFileTest, AFileLargerThanOneBufferIsStreamedWhole) {
  TempFolder folder;
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i) bytes += std::to_string(i) + "\r\n";
  PutFile(folder / "big", bytes);

  InputFile file;
  ASSERT_EQ(file.Open(folder / "big"), ReadStatus::kRead);
  std::istream in(&file);
  std::string head(10, '\0');
  in.read(head.data(), 10);
  const std::string rest(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(head + rest, bytes);
  EXPECT_FALSE(file.Failed());
  // Opening another file starts over.
  PutFile(folder / "small", "x");
  ASSERT_EQ(file.Open(folder / "small"), ReadStatus::kRead);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(&file), {}), "x");
}

}  // namespace
}  // namespace pelicon::files
