// The SVD-assist section: base control file, base Jacobian file and the
// optional line of SVD-assist variables.
#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// Marks the run as SVD-assisted, stores two file names, and then decides from the third line
// whether variables were given. If that line is already the parameter groups header it stays in
// current_line for the next reader; otherwise its entries are read as variables and one more line
// is fetched. Conflicts with settings stored earlier are refused before any line is read.
constexpr std::size_t kNameWidth = 200;

std::string read_file_name_line(LineReader& in) {
  in.next_line();
  protect_quoted_blanks(in.current_line);
  LineFields f;
  split_with_entries(in, f, 1);
  return file_name_entry(f, 1, kNameWidth);
}

// Expects a line already in lower case. Only the beginning is compared, so "* parameter groups"
// matches whatever follows "gro".
bool is_parameter_groups_header(std::string_view line) {
  return starts_with(line, "* parameter gro") || starts_with(line, "* group definit");
}

// An SVD-assist variable; an unreadable one has its own message, placed on
// the entry.
int svda_entry(const LineReader& in, const LineFields& f, int j, const finding::FindingTemplate& unreadable) {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) in.fail_at(f[j], unreadable);
  return v;
}

// Entries are positional and may stop after any one of them; the variables not given keep their
// stored values. The first is required, and since the line could also have been a misspelt header,
// its message covers both readings.
void read_svda_variables(ReadContext& ctx, const LineFields& f) {
  VornData& d = ctx.d;
  const LineReader& in = ctx.in;
  const int n = f.count();

  if (n < 1) in.fail(finding::kGroupsHeaderOrSvdaVariablesExpected);
  d.svda_mulbpa = svda_entry(in, f, 1, finding::kGroupsHeaderOrSvdaVariablesExpected);
  if (d.svda_mulbpa != 0 && d.svda_mulbpa != 1)
    in.fail_at(f[1], finding::kSvdaMulbpaRange);
  if (n < 2) return;

  d.svda_scaladj = svda_entry(in, f, 2, finding::kSvdaScaladjUnreadable);
  if (d.svda_scaladj < -4 || d.svda_scaladj > 4)
    in.fail_at(f[2], finding::kSvdaScaladjRange);
  if (n < 3) return;

  d.svda_extsuper = svda_entry(in, f, 3, finding::kSvdaExtsuperUnreadable);
  const int e = d.svda_extsuper;
  // The accepted values have a gap: -2 and 0 to 3 pass, -1 does not.
  if (e != 0 && e != 1 && e != 2 && e != -2 && e != 3)
    in.fail_at(f[3], finding::kSvdaExtsuperRange);
  // Overrides entry 2 after its range check. The line "1 3 1" stores svda_scaladj as 3 and then
  // resets it to 0.
  if (e == 1) d.svda_scaladj = 0;
  if (n < 4) return;

  d.svda_supdercalc = svda_entry(in, f, 4, finding::kSvdaSupdercalcUnreadable);
  if (d.svda_supdercalc != 0 && d.svda_supdercalc != 1)
    in.fail_at(f[4], finding::kSvdaSupdercalcRange);
  if (d.svda_supdercalc == 1 && e == 1)
    in.fail_at(f[4], finding::kSvdaSupdercalcWithExtsuper);
  if (n < 5) return;

  d.svda_par_excl = svda_entry(in, f, 5, finding::kSvdaParExclUnreadable);
  if (d.svda_par_excl < -1 || d.svda_par_excl > 1)
    in.fail_at(f[5], finding::kSvdaParExclRange);
  // A nonzero value needs pareto mode and an svda_extsuper other than 1.
  if (d.svda_par_excl != 0) {
    if (d.vornmode != VornMode::pareto)
      in.fail_at(f[5], finding::kSvdaParExclOutsidePareto);
    if (e == 1)
      in.fail_at(f[5], finding::kSvdaParExclWithExtsuper);
  }
}

}  // namespace

void read_svd_assist(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  d.svda = 1;
  if (d.write_rrf == 1)
    fail_with(finding::kSvdAssistWithRrfsave);
  if (d.randomjac != 0)
    fail_with(finding::kSvdAssistWithRandomJacobian);

  d.basevornfile = read_file_name_line(in);
  d.basejacfile = read_file_name_line(in);

  in.next_line();
  // Lowered for the header test only now, after both file names were stored with their letter case
  // intact.
  to_lower_ascii(in.current_line);
  if (is_parameter_groups_header(in.current_line)) return;
  read_svda_variables(ctx, LineFields(in.current_line));

  // The line after the variables goes to the parameter groups test as read.
  in.next_line();
}

}  // namespace vcost
