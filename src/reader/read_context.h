// What every section reader works on: the store, the open control file and
// the reader-local values that pass from one section to a later one.
#pragma once

#include <string>
#include <string_view>

#include "reader/line_reader.h"
#include "reader/vorndata.h"

namespace vcost {

struct ReadContext {
  VornData& d;
  LineReader& in;  // the control file; in.cline is the current line
  // NPRIOR was given as a negative number (compressed prior information).
  bool nprior_negative = false;
};

// Per-row values of observations and prior information are read after their
// sections only by the Pareto section (it looks rows up by name and reads
// their groups and weights) and by the covariance checks (they count the rows
// of each group). Other runs validate them and keep none of them.
inline bool keeps_rows(const VornData& d) { return d.vornmode == 4; }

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
// anywhere in the line that skipline leaves (left-justified, trailing comment
// cut), after lower-casing; "* regularization" reads as "* regularisation".
// That header line is left in cline, in lower case.
// Returns 0 when found; 1 at the end of the file or a read error, with
// "Cannot find "{name}" section header in VORN control file {file}." in
// `failure`.
int find_header(LineReader& in, std::string_view header, ReadFailure& failure);

// find_header that fails with its own message when the header is missing.
void require_header(LineReader& in, std::string_view header);

}  // namespace vcost
