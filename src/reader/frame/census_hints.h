// What the reading hands to the census of a control file (census.h): the
// counts the control data section declares and where they stand, and what
// the reading saw that the census must look into.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "findings/finding.h"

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

// The hashes that come more than once among many. They come one by one or
// in whole blocks (a round's hashes, made on the thread that read its lines).
// The search orders each block by the hashes' top bits in place, then
// gathers one part (the hashes of equal top bits) at a time from every block
// and looks through it in buckets small enough for the cache: no random
// access over memory that grows with the file, and no second copy of the
// hashes. (Two names of equal hash are told apart by the census's second
// reading.)
class RepeatedHashes {
 public:
  void add(std::uint64_t h) { loose_.push_back(h); }
  // Takes the hashes of `block`, leaving it empty.
  void adopt(std::vector<std::uint64_t>& block);
  // The hashes added more than once; the hashes are given up.
  std::unordered_set<std::uint64_t> take_repeated();

 private:
  std::vector<std::vector<std::uint64_t>> blocks_;
  std::vector<std::uint64_t> loose_;
};

// What a reading saw that the census must look into. A reading without a
// fault reads exactly the items its counts declare; where no header search
// passed over an item line, no observation data file holds lines after its
// observations and no name came twice, every count is borne out and no
// name is given twice, and the census need not read the files again.
class CensusHints {
 public:
  CensusHints() = default;
  CensusHints(const CensusHints&) = delete;
  CensusHints& operator=(const CensusHints&) = delete;
  ~CensusHints();

  bool wanted = false;   // the run looks for warnings
  bool suspect = false;  // the files hold more than the reading read, or a parameter name twice
  RepeatedHashes observation_names;

  // Once every observation name is in: the search for repeated ones goes on
  // on a thread of its own while the rest of the file is read, where a
  // thread can be had.
  void search_names_aside();
  // Whether an observation name's hash came twice.
  bool names_repeated();

 private:
  std::thread aside_;
  bool searched_ = false;
  bool repeated_ = false;
};

}  // namespace vcost
