#include "files/atomic_file.h"

#include <random>
#include <string>
#include <system_error>

#include "files/atomic_file_detail.h"

namespace pelicon::files {
namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMostLinks = 40;

}  // namespace

namespace detail {

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  static std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path temp = target;
  temp += ".tmp" + std::to_string(random() % 1000000);
  return temp;
}

}  // namespace detail

std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path) {
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative link is relative to the folder that holds it.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const WriteOptions& options) {
  const std::optional<std::filesystem::path> target = ResolveLinks(path);
  return target && target->has_filename() && detail::WriteResolved(*target, content, options);
}

bool FlushToDisk(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> target = ResolveLinks(path);
  return target && detail::FlushResolved(*target);
}

}  // namespace pelicon::files
