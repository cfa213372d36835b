// The SVD-assist section: base control file, base Jacobian file and the
// optional line of SVD-assist variables.
#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kNameWidth = 200;

std::string read_file_name_line(LineReader& in) {
  in.next_line();
  protect_quoted_blanks(in.current_line);
  LineFields f;
  split_with_entries(in, f, 1);
  return file_name_entry(f, 1, kNameWidth);
}

bool is_parameter_groups_header(std::string_view line) {
  return starts_with(line, "* parameter gro") || starts_with(line, "* group definit");
}

// An SVD-assist variable; an unreadable one has its own message.
int svda_entry(const LineReader& in, const LineFields& f, int j, std::string_view unreadable) {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) in.fail(unreadable);
  return v;
}

void read_svda_variables(ReadContext& ctx, const LineFields& f) {
  VornData& d = ctx.d;
  const LineReader& in = ctx.in;
  const int n = f.count();

  if (n < 1) in.fail("\"Parameter groups\" header or SVDA control variables expected at line {line} of file {file}.");
  d.svda_mulbpa =
      svda_entry(in, f, 1, "\"Parameter groups\" header or SVDA control variables expected at line {line} of file {file}.");
  if (d.svda_mulbpa != 0 && d.svda_mulbpa != 1)
    in.fail("Value of SVDA_MULBPA variable must be \"0\" or \"1\" at line {line} of file {file}.");
  if (n < 2) return;

  d.svda_scaladj = svda_entry(in, f, 2, "Cannot read value for SVDA_SCALADJ variable from line {line} of file {file}.");
  if (d.svda_scaladj < -4 || d.svda_scaladj > 4)
    in.fail("Absolute Value of SVDA_SCALADJ variable must be less four or less at line {line} of file {file}.");
  if (n < 3) return;

  d.svda_extsuper =
      svda_entry(in, f, 3, "Cannot read value for SVDA_EXTSUPER variable from line {line} of file {file}.");
  const int e = d.svda_extsuper;
  if (e != 0 && e != 1 && e != 2 && e != -2 && e != 3)
    in.fail("SVDA_EXTSUPER variable must be supplied as 0, 1, 2, -2 or 3 at line {line} of file {file}.");
  if (e == 1) d.svda_scaladj = 0;
  if (n < 4) return;

  d.svda_supdercalc =
      svda_entry(in, f, 4, "Cannot read value for SVDA_SUPDERCALC variable from line {line} of file {file}.");
  if (d.svda_supdercalc != 0 && d.svda_supdercalc != 1)
    in.fail("SVDA_SUPDERCALC variable must be supplied as 0 or 1 at line {line} of file {file}.");
  if (d.svda_supdercalc == 1 && e == 1)
    in.fail("If SVDA_EXTSUPER is supplied as 1 on line {line} of file {file} then SVDA_SUPDERCALC must be supplied as 0.");
  if (n < 5) return;

  d.svda_par_excl =
      svda_entry(in, f, 5, "Cannot read value for SVDA_PAR_EXCL variable from line {line} of file {file}.");
  if (d.svda_par_excl < -1 || d.svda_par_excl > 1)
    in.fail("SVDA_PAR_EXCL variable must be supplied as 0, 1 or -1 at line {line} of file {file}.");
  if (d.svda_par_excl != 0) {
    if (d.vornmode != VornMode::pareto)
      in.fail(
          "SVDA_PAR_EXCL must not be set to 1 or -1 at line {line} of file {file} unless VORN is run in \"pareto\" "
          "mode.");
    if (e == 1)
      in.fail("SVDA_PAR_EXCL must not be set to 1 or -1 at line {line} of file {file} if SVDA_EXTSUPER is set to 1.");
  }
}

}  // namespace

void read_svd_assist(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  d.svda = 1;
  if (d.write_rrf == 1)
    fail_with(
        "VORN_MX cannot write a run results file recording base parameters if it is estimating super parameters "
        "using SVD assist. Remove the \"rrfsave\" setting in the \"control data\" section of the VORN control file.");
  if (d.randomjac != 0)
    fail_with(
        "VORN_MX cannot undertake SVD-assisted inversion if random Jacobian matrix calculation is activated.");

  d.basevornfile = read_file_name_line(in);
  d.basejacfile = read_file_name_line(in);

  in.next_line();
  to_lower_ascii(in.current_line);
  if (is_parameter_groups_header(in.current_line)) return;
  read_svda_variables(ctx, LineFields(in.current_line));

  // The line after the variables goes to the parameter groups test as read.
  in.next_line();
}

}  // namespace vcost
