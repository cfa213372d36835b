// What the reading hands to the census of a control file (census.h): the
// counts the control data section declares and where they stand, and what
// the reading saw that the census must look into.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "findings/finding.h"
#include "store/store_arrays.h"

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
// their top bits into parts, each one contiguous block whose pages are made
// ready a chunk at a time ahead of the writes, and at the end each part is
// looked through in buckets small enough for the cache: no random access
// over memory that grows with the file. (Two names of equal hash are told
// apart by the census's second reading.)
class RepeatedHashes {
 public:
  void add(std::uint64_t h) { parts_[static_cast<std::size_t>(h >> (64 - kPartBits))].push_back(h); }
  std::unordered_set<std::uint64_t> repeated() const;

 private:
  static constexpr int kPartBits = 4;
  std::array<detail::TrivialBuffer<std::uint64_t>, std::size_t{1} << kPartBits> parts_;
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

}  // namespace vcost
