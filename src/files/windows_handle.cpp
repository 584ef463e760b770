/*
 * Decides from an open Windows handle whether it names a regular file: a disk-type handle whose
 * attributes lack the directory flag.
 */
#include "files/windows_handle.h"

#ifdef _WIN32

namespace pelicon::files::detail {

bool IsRegularFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace pelicon::files::detail

#endif
