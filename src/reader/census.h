// The census of a control file: what each counted section holds, by the
// format's own rules for what an item line is, set against the counts that
// the control data section declares; and the names given twice. It reads
// the files again, apart from the checks, and changes nothing that the
// reading found: its findings are warnings, and the fixes that a fault's own
// file shows (a name or word one edit away from the one meant).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "findings/finding.h"
#include "reader/frame/census_hints.h"
#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"

namespace vcost {

struct CensusRequest {
  std::string ctlfile;       // as opened through `files`
  std::string display_name;  // {file} of the control file
  const FileAccess* files = &file_system();
};

// The census in two steps: the first reading of the files, which needs
// nothing of the checks and may run beside them on a thread of its own; and
// the rest, once the checks are done.
class CensusScan {
 public:
  explicit CensusScan(CensusRequest request);
  ~CensusScan();
  CensusScan(const CensusScan&) = delete;
  CensusScan& operator=(const CensusScan&) = delete;

  // What each section holds, and the hashes of the names.
  void count();

  // The census's warnings, in the order of the files (the control file's,
  // then a named observation data file's), once count() has been made; and
  // fixes added to those of `faults` whose entry lies one edit away from
  // exactly one name or word that the file defines or the format allows
  // there.
  std::vector<ReadFailure> finish(const DeclaredCounts& counts, std::span<ReadFailure> faults);

 private:
  class Scan;
  std::unique_ptr<Scan> scan_;
};

// Both steps, one after the other.
std::vector<ReadFailure> take_census(const CensusRequest& request, const DeclaredCounts& counts,
                                     std::span<ReadFailure> faults);

// Whether `a` becomes `b` by one edit: a character inserted, dropped or
// changed, or two neighbours swapped.
bool one_edit_apart(std::string_view a, std::string_view b);

}  // namespace vcost
