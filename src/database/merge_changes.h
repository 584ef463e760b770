#pragma once
// Bringing one list's changes over what another program has since written to the same file.

#include <cstdint>
#include <vector>

#include "database/device_list.h"

namespace pelicon::database {

struct MergeResult {
  DeviceList merged;
  // Serial numbers added in `ours` that found no room in the merged list (1024 records).
  std::vector<std::int32_t> left_out;
};

// The records of `file` (what the database file holds now), with the changes that `ours` has made
// since it last read or wrote that file applied over them, by serial number: a record `ours` added
// or replaced takes the place of the file's record of that serial number or, if there is none, is
// appended, in `ours`' order; a record `ours` deleted is removed. Records `ours` did not change
// are taken from the file, so what the other program added, replaced or deleted stays so. The
// merged list keeps `ours`' changes as not yet in any file.
MergeResult MergeChanges(const DeviceList& file, const DeviceList& ours);

}  // namespace pelicon::database
