// The control-file reader: a function from a control file to what it holds
// and the faults found in it.
#pragma once

#include <string>
#include <vector>

#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"
#include "store/control_file_store.h"

namespace vcost {

struct ReadOptions {
  // List every fault: a fault of an item line (a parameter, an observation,
  // a prior-information equation, ...) is recorded and its section reads on
  // with its next line; any other fault ends the reading. Otherwise the
  // first fault ends it.
  bool all_faults = false;
  // Where the control file and the files it names are read from.
  const FileAccess* files = &file_system();
  // Look for warnings: counts that the sections do not bear out, names given
  // twice (census.h).
  bool warnings = false;
};

struct ReadResult {
  // Whatever was read; complete only when there are no faults.
  VornData store;
  // False when the control file could not be opened (then the one fault
  // says so).
  bool opened = false;
  // The faults found, in the order of the file; at most one without
  // all_faults, at most kMaxListedFaults with it.
  std::vector<ReadFailure> faults;
  // The list was full and a further fault was found: reading stopped there.
  bool faults_truncated = false;
  // With ReadOptions::warnings: the warnings, in the order of the file.
  std::vector<ReadFailure> warnings;
};

// read_control_file: opens the control file `ctlfile` (once) and reads it into
// the store, section by section, checking every line.
ReadResult read_control_file(const std::string& ctlfile, const ReadOptions& options = {});

}  // namespace vcost
