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
#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"

namespace vcost {

// A count of the control data section as the reader read it, and where it
// stands: on `line` of the control file, its value at `columns`; a count
// given by a keyword variable that the line does not hold has no columns and
// `insert_at`, the column after the line's last character, where it may be
// added.
struct DeclaredCount {
  std::string_view name;  // "NPAR", "NOBS", ... as messages name it
  long long value = 0;
  long long line = 0;
  std::optional<Columns> columns;
  // A count not written: where and how it may be written in (its number
  // between the two texts); insert_at 0 when it cannot be.
  int insert_at = 0;
  std::string insert_before;
  std::string insert_after;
};

// The counts the control data section declared, once it was read whole.
struct DeclaredCounts {
  bool known = false;  // the control data section was read without a fault
  DeclaredCount npar, nobs, npargp, nprior, nobsgp;
  DeclaredCount ntplfle, ninsfle, numcom;
  DeclaredCount nequation, nparsec, nparfile;
  bool nprior_negative = false;  // compressed prior information: not counted
};

// A name as the reader compares it (lower case, cut to `width`), hashed.
std::uint64_t census_name_hash(std::string_view entry, std::size_t width);

// The hashes that come more than once among many. They are gathered by
// their top bits into parts, each a list of fixed blocks (nothing is copied
// as they grow), and at the end each part is looked through in buckets
// small enough for the cache: no random access over memory that grows with
// the file. (Two names of equal hash are told apart by the census's second
// reading.)
class RepeatedHashes {
 public:
  void add(std::uint64_t h);
  std::unordered_set<std::uint64_t> repeated() const;

 private:
  static constexpr int kPartBits = 6;
  static constexpr std::size_t kChunk = std::size_t{1} << 13;
  std::array<std::vector<std::vector<std::uint64_t>>, std::size_t{1} << kPartBits> parts_;
};

// What a reading saw that the census must look into. A reading without a
// fault reads exactly the items its counts declare; where no header search
// passed over an item line, no observation data file holds lines after its
// observations and no name came twice, every count is borne out and no
// name is given twice, and the census need not read the files again.
struct CensusHints {
  bool wanted = false;   // the run looks for warnings
  bool suspect = false;  // the files hold more than the reading read, or a parameter name twice
  RepeatedHashes observation_names;
};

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
