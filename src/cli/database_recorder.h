#pragma once
// Where a fleet job run from the command line records a written tracker: the database file given
// with --db, saved at once as the window saves it; or nowhere.

#include "cli/database_file.h"
#include "fleet/fleet_job.h"

namespace pelicon::cli {

class DatabaseRecorder final : public fleet::TrackerRecorder {
 public:
  // `file` null: nothing is recorded.
  explicit DatabaseRecorder(DatabaseFile* file) : file_(file) {}

  // The record of the settings written, as the window stores it; a period that is no number stops
  // the write with the window's message. Why the record did not reach the file goes to the
  // tracker's outcome.
  Result Record(const config::TrackerFields& written) override;

 private:
  DatabaseFile* file_;
};

}  // namespace pelicon::cli
