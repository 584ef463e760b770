#pragma once
// What pelicon-cli tells the program that ran it.

namespace pelicon::cli {

enum class ExitCode : int {
  kSuccess = 0,
  kTrackerFailed = 1,  // the operation failed on at least one tracker
  kBadInput = 2,       // a bad command line, or a file that is bad or cannot be read or written
  kNoTracker = 3,      // no tracker (or not the one named) is attached
};

}  // namespace pelicon::cli
