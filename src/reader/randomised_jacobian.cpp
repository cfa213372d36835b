// The randomised-Jacobian section: random sets, AUTOLOC settings and the
// schedule of increment stages.
#include <cstdint>

#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// Reads the lines of the randomised-Jacobian section in their fixed order and stores the checked
// values in the VornData of the ReadContext. The helpers share that context's LineReader, so each
// call takes up where the one before it left the control file. First come the random-set settings,
// then retention and AUTOLOC, then the schedule header, whose count decides how many stage lines
// follow. Faults are placed on the offending entry, or on the line when no single entry is to
// blame.
constexpr int kMaxSchedule = 10;
constexpr std::size_t kNameWidth = 256;

// This section reads each entry's whole text (read_int_text, read_real_text); an entry
// that does not read gives the plain illegal-entry message, placed on it.
int int_field(const LineReader& in, const LineFields& f, int j) {
  int v = 0;
  if (read_int_text(f[j], v) != 0) in.illegal_entry_plain_at(f[j]);
  return v;
}

double real_field(const LineReader& in, const LineFields& f, int j) {
  double v = 0;
  if (read_real_text(f[j], v) != 0) in.illegal_entry_plain_at(f[j]);
  return v;
}

// The size test comes first because s.size() - tail.size() would wrap round for a shorter s. Case
// counts: "a.JCO" does not end with ".jco".
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void read_random_sets(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 2);
  const int randomjac = int_field(in, f, 1);
  if (randomjac != 0 && randomjac != 1)
    in.fail_at(f[1], finding::kMustBe0Or1, {{"name", "RANDOMJAC"}});
  d.randomjac = randomjac;
  // An RSI section read before may have stored a seed; this one replaces it.
  d.randomseed = int_field(in, f, 2);

  next_line_with_entries(in, f, 5);
  d.nrandsetstart = int_field(in, f, 1);
  d.nrandsetinc = int_field(in, f, 2);
  d.nrandsetfin = int_field(in, f, 3);
  d.phiredrandinc = real_field(in, f, 4);
  d.randincfac = real_field(in, f, 5);
  // The range tests wait until all five entries are read, so an unreadable fifth entry is reported
  // ahead of a first entry that is out of range.
  if (d.nrandsetstart < 1) in.fail_at(f[1], finding::kNrandsetstartNotPositive);
  if (d.nrandsetinc < 0)
    in.fail_at(f[2], finding::kMustBeZeroOrGreater, {{"name", "NRANDSETINC"}});
  if (d.nrandsetfin < d.nrandsetstart)
    in.fail_at(f[3], finding::kNrandsetfinBelowStart);
  if (d.phiredrandinc < 0.0 || d.phiredrandinc > 0.2)
    in.fail_at(f[4], finding::kPhiredrandincRange);
  if (d.randincfac <= 0.0) in.fail_at(f[5], finding::kRandincfacNotPositiveOnLine);
}

void read_retention_and_autoloc(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 1);
  // Defaults are set before the optional entries, because each early return below leaves them as
  // the final values.
  d.autoloc = 0;
  d.locjcofile.clear();
  d.lastlocitn = 9999;
  d.autothresh = 0.0;

  d.randjacretain = real_field(in, f, 1);
  if (d.randjacretain < 0.0)
    in.fail_at(f[1], finding::kMustBeZeroOrGreater, {{"name", "RANDJACRETAIN"}});
  if (f.count() < 2) return;

  d.autoloc = int_field(in, f, 2);
  if (d.autoloc < 0 || d.autoloc > 2) in.fail_at(f[2], finding::kAutolocRange);
  // A line with three entries is treated like one with two: the third is not read, and autothresh
  // and lastlocitn keep their defaults. That is accepted only with AUTOLOC 0.
  if (f.count() < 4) {
    if (d.autoloc != 0)
      in.fail(finding::kAutolocTooFewEntries);
    return;
  }
  d.autothresh = real_field(in, f, 3);
  if (d.autothresh <= 0.0 && d.autoloc != 0)
    in.fail_at(f[3], finding::kAutothreshNotPositive);
  const int lastlocitn = int_field(in, f, 4);
  d.lastlocitn = lastlocitn < 0 ? 0 : lastlocitn;

  // Blanks inside quotes must be protected before the line is split again, or a quoted name such
  // as "my run.jco" would count as two entries. The count is then tested afresh on the new split.
  protect_quoted_blanks(in.current_line);
  f.split(in.current_line);
  if (f.count() < 5) return;
  std::string name = file_name_entry(f, 5, kNameWidth);
  if (is_blank(name)) return;
  name.erase(0, name.size() - trim_left(name).size());
  // Quotes became blanks and quoted blanks stand protected, each in its
  // place: the entry keeps its columns.
  if (!ends_with(name, ".jco"))
    in.fail_at(f[5], finding::kLocjcofileExtension);
  if (!ctx.files->exists(name))
    in.fail_at(f[5], finding::kLocjcofileMissing, {{"name", name}});
  d.locjcofile = std::move(name);
}

// The schedule header; returns NUMINCSCHED.
int read_schedule_header(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 3);
  const int numincsched = int_field(in, f, 1);
  if (numincsched < 0) in.fail_at(f[1], finding::kNumincschedNegative);
  // The message gives the limit as literal text, so it has to change together with kMaxSchedule.
  if (numincsched > kMaxSchedule)
    in.fail_at(f[1], finding::kNumincschedTooLarge, {{"limit", "10"}});
  d.numincsched = numincsched;
  d.randscheditn1 = 0;
  d.randscheditn2 = 0;
  if (numincsched == 0) return 0;

  const int itn1 = int_field(in, f, 2);
  if (itn1 < 0) in.fail_at(f[2], finding::kMustNotBeNegative, {{"name", "RANDSCHEDITN1"}});
  const int itn2 = int_field(in, f, 3);
  if (itn2 < 0) in.fail_at(f[3], finding::kMustNotBeNegative, {{"name", "RANDSCHEDITN2"}});
  // Either entry may be the one to change: the line is named.
  if ((itn1 == 0) != (itn2 == 0))
    in.fail(finding::kRandscheditnOnlyOneZero);
  // Both values are zero or both positive here, so testing itn1 is enough. With 3 and 3 the line
  // fails; 3 and 4 pass, provided there are at least two stages.
  if (itn1 != 0) {
    if (itn2 <= itn1) in.fail_at(f[3], finding::kRandscheditn2NotAbove1);
    if (numincsched == 1)
      in.fail_at(f[1], finding::kNumincschedOneWithItn);
  }
  d.randscheditn1 = itn1;
  d.randscheditn2 = itn2;
  return numincsched;
}

void read_schedule_line(ReadContext& ctx, std::size_t k) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  in.next_line();
  protect_quoted_blanks(in.current_line);
  split_with_entries(in, f, 5);

  const int numitn = int_field(in, f, 1);
  if (numitn <= 0) in.fail_at(f[1], finding::kNumitnNotPositive);
  d.numitn[k] = numitn;

  const double frac = real_field(in, f, 2);
  if (frac <= 0.0 || frac >= 1.0)
    in.fail_at(f[2], finding::kFracorigphiRange);
  // Fractions must fall strictly from stage to stage: 0.5 followed by 0.5 fails. This reads the
  // entry stored by the previous call, so stages must be read in ascending k.
  if (k > 0 && frac >= d.fracorigphi[k - 1])
    in.fail_at(f[2], finding::kFracorigphiOrder);
  d.fracorigphi[k] = frac;

  std::string name = file_name_entry(f, 3, kNameWidth);
  name.erase(0, name.size() - trim_left(name).size());
  // The word fdinc, in any mixture of case, is stored as an empty name; anything else must end in
  // .jcb.
  if (lower_copy(cut_to(name, 20)) == "fdinc") {
    name.clear();
  } else if (!ends_with(name, ".jcb")) {
    in.fail_at(f[3], finding::kIncjcbfileExtension);
  }
  d.incjcbfile[k] = std::move(name);

  const double incfac = real_field(in, f, 4);
  if (incfac <= 0.0) in.fail_at(f[4], finding::kRandincfacNotPositive);
  d.incfac[k] = incfac;

  const double jacret = real_field(in, f, 5);
  if (jacret < 0.0 || jacret > 1.0)
    in.fail_at(f[5], finding::kRandjacretainRange);
  d.jacret[k] = jacret;
}

}  // namespace

void read_randomised_jacobian(ReadContext& ctx) {
  VornData& d = ctx.d;
  read_random_sets(ctx);
  read_retention_and_autoloc(ctx);
  const int numincsched = read_schedule_header(ctx);
  if (numincsched == 0) return;
  const auto n = static_cast<std::size_t>(numincsched);
  std::int64_t total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    read_schedule_line(ctx, k);
    total += d.numitn[k];
  }
  // The last stage lasts until NOPTMAX iterations are covered. The lengthened
  // entry is NOPTMAX less the other (positive) entries, so it fits an int.
  if (total < d.noptmax) d.numitn[n - 1] = static_cast<int>(d.numitn[n - 1] + (d.noptmax - total));
}

}  // namespace vcost
