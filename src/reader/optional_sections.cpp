// The dispatch of the optional sections, and the SVD and LSQR sections.
#include "reader/optional_sections.h"

#include "reader/sections.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// Any positive entry is stored as 1 and zero or a negative one as 0, so 3 becomes 1 and -2 becomes
// 0.
int stored_as_flag(int value) { return value > 0 ? 1 : 0; }

double not_negative(double value) { return value < 0.0 ? 0.0 : value; }

// An entry of the alternative LSQR settings; any failure has its own
// message, placed on the entry.
int alt_int(const LineReader& in, const LineFields& f, int j) {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) in.fail_at(f[j], finding::kAltLsqrUnreadable);
  return v;
}

double alt_real(const LineReader& in, const LineFields& f, int j) {
  double v = 0;
  if (read_real_field(f.line(), f.pos(j), v) != 0) in.fail_at(f[j], finding::kAltLsqrUnreadable);
  return v;
}

}  // namespace

bool is_rsi_header(std::string_view line) {
  if (!starts_with(line, "* rsi")) return false;
  // "* rsi" fills indices 0 to 4, so only indices 5 and 6 are looked at: "* rsi x" is refused for
  // the x at index 6, while an x at index 7 would pass.
  for (std::size_t i = 5; i < 7; ++i)
    if (i < line.size() && line[i] != ' ') return false;
  return true;
}

void split_with_entries(const LineReader& in, LineFields& f, int n) {
  f.split(in.current_line);
  if (f.count() < n) in.insufficient_entries();
}

void next_line_with_entries(LineReader& in, LineFields& f, int n) {
  in.next_line();
  split_with_entries(in, f, n);
}

int int_entry_plain(const LineReader& in, const LineFields& f, int j) {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) in.illegal_entry_plain_at(f[j]);
  return v;
}

double real_entry_plain(const LineReader& in, const LineFields& f, int j) {
  double v = 0;
  if (read_real_field(f.line(), f.pos(j), v) != 0) in.illegal_entry_plain_at(f[j]);
  return v;
}

std::string file_name_entry(const LineFields& f, int j, std::size_t width) {
  std::string_view field = f[j];
  // The width is applied while protected blanks still stand, so each counts as a character.
  // Trimming comes last and therefore also drops protected blanks at the end of the name.
  std::string name(field.substr(0, std::min(field.size(), width)));
  blank_every(name, kProtectedBlank);
  name.resize(trimmed_length(name));
  return name;
}

std::string lower_copy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// Takes the sections in whatever order they come, until a line matches no header; that line stays
// in current_line for what follows. The first line must arrive in lower case, because the prefixes
// are lower case and only the later lines are lowered here.
void read_optional_sections(ReadContext& ctx) {
  LineReader& in = ctx.in;
  for (;;) {
    // The view is taken anew on each pass, since next_line changes the text it looks at.
    const std::string_view line = in.current_line;
    if (starts_with(line, "* randomi")) {
      read_randomised_jacobian(ctx);
    } else if (starts_with(line, "* aut")) {
      fail_with(finding::kAutomaticUserIntervention);
    } else if (starts_with(line, "* singular")) {
      read_svd_section(ctx);
    } else if (starts_with(line, "* lsqr")) {
      read_lsqr_section(ctx);
    } else if (starts_with(line, "* sens")) {
      read_sensitivity_reuse(ctx);
    } else if (starts_with(line, "* simult")) {
      read_simultaneous_increments(ctx);
    } else if (is_rsi_header(line)) {
      read_rsi_section(ctx);
    } else {
      break;
    }
    in.next_line();
    to_lower_ascii(in.current_line);
  }
  // Tested after the loop and against the whole line, trailing blanks aside. Once this section is
  // read, none of the others is looked for again.
  if (trim_right(in.current_line) == "* svd assist") read_svd_assist(ctx);
}

void read_svd_section(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 1);
  const int svdmode = int_entry_plain(in, f, 1);
  if (svdmode < 0 || svdmode > 2) in.fail_at(f[1], finding::kSvdmodeRange);
  // read_lsqr_section makes the matching test against svdmode, so the conflict is found whichever
  // section comes first. An svdmode of 0 may stand beside LSQR.
  if (d.lsqrmode == 1 && svdmode != 0) fail_with(finding::kSvdWithLsqr);
  d.svdmode = svdmode;

  next_line_with_entries(in, f, 2);
  const int maxsing = in.int_entry(f, 1);
  if (maxsing <= 0) in.illegal_entry_at(f[1]);
  const double eigthresh = in.real_entry(f, 2);
  if (eigthresh >= 1.0) in.fail_at(f[2], finding::kEigthreshTooLarge);
  d.maxsing = maxsing;
  d.eigthresh = eigthresh;

  next_line_with_entries(in, f, 1);
  d.eigwrite = stored_as_flag(in.int_entry(f, 1));
}

void read_lsqr_section(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 1);
  const int lsqrmode = in.int_entry(f, 1);
  if (lsqrmode != 0 && lsqrmode != 1) in.fail_at(f[1], finding::kLsqrmodeRange);
  if (lsqrmode == 1 && d.svdmode != 0) fail_with(finding::kSvdWithLsqr);
  d.lsqrmode = lsqrmode;

  next_line_with_entries(in, f, 4);
  const double atol = in.real_entry(f, 1);
  const double btol = in.real_entry(f, 2);
  const double conlim = in.real_entry(f, 3);
  const int itnlim = in.int_entry(f, 4);
  // All four entries are read before one is stored, so an unreadable entry leaves these fields as
  // they were. A negative value is not refused here: -0.5 is stored as 0.
  d.lsqr_atol = not_negative(atol);
  d.lsqr_btol = not_negative(btol);
  d.lsqr_conlim = not_negative(conlim);
  if (itnlim <= 0) in.fail_at(f[4], finding::kLsqrItnlimNotPositive);
  d.lsqr_itnlim = itnlim;
  // Each LSQR section states its alternative settings afresh.
  d.rsqr_itnlim = -999;
  // With only four entries this block is skipped and rsqr_itnlim keeps -999, which cannot be
  // mistaken for a given limit because those must be above 0.
  if (f.count() >= 5) {
    if (lower_copy(cut_to(f[5], 20)) != "alt_regwt")
      in.fail_at(f[5], finding::kFifthEntryNotAltRegwt);
    // The word needs all five settings after it, in entries 6 to 10. Testing the count first keeps
    // the reads below from asking for entries the line lacks.
    if (f.count() < 10) in.fail(finding::kAltLsqrUnreadable);
    d.rsqr_atol = not_negative(alt_real(in, f, 6));
    d.rsqr_btol = not_negative(alt_real(in, f, 7));
    d.rsqr_conlim = not_negative(alt_real(in, f, 8));
    const int alt_itnlim = alt_int(in, f, 9);
    if (alt_itnlim <= 0) in.fail_at(f[9], finding::kAltLsqrItnlimNotPositive);
    d.rsqr_itnlim = alt_itnlim;
    d.rsqr_stopiter = alt_int(in, f, 10);
  }

  next_line_with_entries(in, f, 1);
  d.lsqrwrite = stored_as_flag(in.int_entry(f, 1));
}

}  // namespace vcost
