// What every section reader works on: the store, the open control file and
// the reader-local values that pass from one section to a later one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "reader/frame/census_hints.h"
#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"
#include "store/control_file_store.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

// The most faults one reading lists; a further fault stops it.
inline constexpr std::size_t kMaxListedFaults = 1000;

// Thrown where the reading ends without a fault to list: the list is full
// and a further fault was found, or a faulty line leaves the lines after it
// without a meaning that could be checked.
struct ReadingStopped {};

// What the faulty item lines of a file left unknown, as far as later checks
// read it: a check that needs such a value is not made.
struct UnknownValues {
  std::unordered_set<long long> parameters;  // transformation and group unknown
  bool parameter_group = false;              // some group's settings unknown
  bool observation_group = false;            // some group's settings unknown
  bool row = false;                          // some observation's or equation's group or weight unknown
  // Items whose lines did not even give a name: a name not found may be theirs.
  bool unnamed_parameter = false;
  bool unnamed_parameter_group = false;
  bool unnamed_observation_group = false;
  bool unnamed_row = false;
};

// Whether `line` (lower case, as is_skipped_line leaves it) is the header
// line that find_header looks for with `header`.
bool holds_header(std::string_view line, std::string_view header);

struct ReadContext {
  ReadContext(VornData& store, LineReader& reader) : d(store), in(reader) {}

  VornData& d;
  LineReader& in;  // the control file; in.current_line is the current line
  // NPRIOR was given as a negative number (compressed prior information).
  bool nprior_negative = false;
  // The counts of the control data section and where they stand.
  DeclaredCounts counts;
  // What the census must look into (census.h).
  CensusHints census_hints;
  // Where the files the control file names are read from.
  const FileAccess* files = &file_system();

  // Every fault is listed: a fault of an item line is recorded in `faults`
  // and its section reads on with the next line; any other fault ends the
  // reading. Otherwise the first fault ends it.
  bool all_faults = false;
  std::vector<ReadFailure> faults;
  bool faults_truncated = false;
  // An item line of the section being read was faulty: a fault that ends
  // the section may follow from it, and is not listed.
  bool section_item_fault = false;
  // The last faulty item line that reads as a section header (it begins
  // with "*"), in lower case: a count one too many takes the next section's
  // header as an item line.
  std::string header_read_as_item;
  UnknownValues unknown;
  // Where the control file names the files whose faults are found after
  // later lines were read: the blanking and simultaneous increment files,
  // and the covariance matrix file of each observation group that names one.
  NamingPlace blanking_file_place;
  NamingPlace si_file_place;
  std::unordered_map<long long, NamingPlace> covariance_file_places;

  // A section with item lines begins.
  void begin_section() { section_item_fault = false; }

  // Records the fault of an item line. Throws ReadingStopped when the list
  // is already full.
  void record_item_fault(ReadFailure f) {
    if (faults.size() >= kMaxListedFaults) {
      faults_truncated = true;
      throw ReadingStopped{};
    }
    faults.push_back(std::move(f));
    section_item_fault = true;
    if (starts_with(in.current_line, "*")) {
      header_read_as_item = in.current_line;
      to_lower_ascii(header_read_as_item);
    }
  }

  // A search for `header` has failed. Where every fault is listed and that
  // header was taken as a faulty item line before, the missing header follows
  // from that fault: it is not listed, and the reading stops.
  void header_not_found(std::string_view header) const {
    if (all_faults && !header_read_as_item.empty() && holds_header(header_read_as_item, header)) throw ReadingStopped{};
  }

  // Runs the checks of one item line. Without all_faults a fault leaves
  // (the reading ends at it); with it, a fault of the line is recorded and
  // false returned, and a fault that ends the reading leaves.
  template <class Check>
  bool item_checked(Check&& check) {
    if (!all_faults) {
      check();
      return true;
    }
    try {
      check();
      return true;
    } catch (ReadFailure& f) {
      if (f.ends_reading) throw;
      record_item_fault(std::move(f));
    }
    return false;
  }
};

// Per-row values of observations and prior information are read after their
// sections only by the Pareto section (it looks rows up by name and reads
// their groups and weights) and by the covariance checks (they count the rows
// of each group). Other runs validate them and keep none of them.
inline bool keeps_rows(const VornData& d) { return d.vornmode == VornMode::pareto; }

// Whether each row's group is kept: for the Pareto section, or when a group
// names a covariance matrix (its rows are counted).
inline bool keeps_row_groups(const VornData& d) {
  if (keeps_rows(d)) return true;
  for (long long g = 1; g <= d.nobsgp; ++g) {
    if (d.covind.get(g) == 1) return true;
  }
  return false;
}

// find_header: reads lines (each counted) until one that holds the first
// min(15, length) characters of `header` (a "* ..." text, lower case)
// anywhere in the line that is_skipped_line leaves (left-justified, trailing comment
// cut), after lower-casing; "* regularization" reads as "* regularisation".
// That header line is left in current_line, in lower case.
// Returns true when found; false at the end of the file or a read error.
bool find_header(LineReader& in, std::string_view header);

// find_header that fails with "Cannot find "{name}" section header in VORN
// control file {file}." when the header is missing (see
// ReadContext::header_not_found).
void require_header(ReadContext& ctx, std::string_view header);

}  // namespace vcost
