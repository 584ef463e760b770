#pragma once
// What a handle of a Windows file names.

#ifdef _WIN32

#include <windows.h>

namespace pelicon::files::detail {

// True when `file` is a regular file on a disk: not a folder (opened with
// FILE_FLAG_BACKUP_SEMANTICS), a pipe or a device.
bool IsRegularFile(HANDLE file);

}  // namespace pelicon::files::detail

#endif
