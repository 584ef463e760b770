#include "database/merge_changes.h"

#include <set>

namespace pelicon::database {

MergeResult MergeChanges(const DeviceList& file, const DeviceList& ours) {
  MergeResult result;
  DeviceList& merged = result.merged;
  for (std::uint32_t i = 0; i < file.Count(); ++i) merged.PutRecord(ValuesOf(file.At(i)));
  merged.ForgetChanges();

  const std::set<std::int32_t>& changed = ours.ChangedSerials();
  // Deletions first, so that they make room for additions. A record deleted here and already gone
  // from the file needs nothing more.
  for (const std::int32_t serial : changed) {
    if (ours.FindRecord(serial) < 0) merged.DeleteRecordAt(merged.FindRecord(serial));
  }
  for (std::uint32_t i = 0; i < ours.Count(); ++i) {
    const DeviceRecord& record = ours.At(i);
    if (!changed.contains(record.SerialNumber)) continue;
    if (merged.PutRecord(ValuesOf(record)) == PutOutcome::kRefusedFull) {
      result.left_out.push_back(record.SerialNumber);
    }
  }
  return result;
}

}  // namespace pelicon::database
