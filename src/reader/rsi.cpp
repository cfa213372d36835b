// The RSI section: eight lines of settings, then four file-name lines.
#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr int kSeedNotSupplied = 2147483647;
constexpr int kMaxSecIter = 20;
constexpr std::size_t kNameWidth = 256;

[[noreturn]] void must_be_0_or_1(const LineReader& in, std::string_view name) {
  in.fail("{name} must be 0 or 1 at line {line} of file {file}.", {{"name", name}});
}

void read_seed(ReadContext& ctx) {
  LineFields f;
  next_line_with_entries(ctx.in, f, 1);
  const int seed = int_entry_plain(ctx.in, f, 1);
  if (ctx.d.randomseed == kSeedNotSupplied) {
    ctx.d.randomseed = seed;
  } else if (seed != ctx.d.randomseed) {
    ctx.in.fail(
        "If a value is supplied twice for RANDOMSEED the two values must agree. This is violated at line {line} "
        "of file {file}.");
  }
}

void read_ensemble_settings(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 5);
  d.nreal = int_entry_plain(in, f, 1);
  d.include_base = int_entry_plain(in, f, 2);
  if (d.include_base != 0 && d.include_base != 1) must_be_0_or_1(in, "INCLUDE_BASE");
  d.lose_if_no_imp = int_entry_plain(in, f, 3);
  if (d.lose_if_no_imp < 0) in.fail("LOSE_IF_NO_IMP must not be negative at line {line} of file {file}.");
  d.lose_phi_quantile = real_entry_plain(in, f, 4);
  if (d.lose_phi_quantile <= 0.0 || d.lose_phi_quantile >= 1.0)
    in.fail("LOSE_PHI_QUANTILE must be greater than zero and less than one at line {line} of file {file}.");
  d.read_obs_ensemble = int_entry_plain(in, f, 5);
  if (d.read_obs_ensemble < -1 || d.read_obs_ensemble > 1)
    in.fail("READ_OBS_ENSEMBLE must be -1, 0 or 1 at line {line} of file {file}.");
  d.nmda = 0;
  if (f.count() >= 6) {
    d.nmda = int_entry_plain(in, f, 6);
    if (d.nmda > 0 && d.read_obs_ensemble != -1)
      fail_with("If NMDA is greater than 0, READ_OBS_ENSEMBLE must be set to -1.");
  }
}

void read_change_limits(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 6);
  d.rsi_relparmax = real_entry_plain(in, f, 1);
  if (d.rsi_relparmax <= 0.0) in.fail("RSI_RELPARMAX must be greater than zero at line {line} of file {file}.");
  d.rsi_facparmax = real_entry_plain(in, f, 2);
  if (d.rsi_facparmax <= 1.0) in.fail("RSI_FACPARMAX must be greater than one at line {line} of file {file}.");
  d.supparmax = real_entry_plain(in, f, 3);
  if (d.supparmax <= 0.0) in.fail("SUPPARMAX must be greater than zero at line {line} of file {file}.");
  d.iboundopt = int_entry_plain(in, f, 4);
  if (d.iboundopt < 0 || d.iboundopt > 3) in.fail("IBOUNDOPT must be 0, 1, 2 or 3 at line {line} of file {file}.");
  d.reject_update = int_entry_plain(in, f, 5);
  if (d.reject_update != 0 && d.reject_update != 1)
    in.fail("REJECT_UPDATE must be 0 or 1 at line {line} of file {file}.");
  d.reject_threshold = real_entry_plain(in, f, 6);
  if (d.reject_threshold < 1.0) in.fail("REJECT_THRESHOLD must be 1.0 or greater at line {line} of file {file}.");
}

void read_lambda_testing(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 3);
  d.numreallam = int_entry_plain(in, f, 1);
  if (d.numreallam <= 0) in.fail("NUMREALLAM must be greater than 0 at line {line} of file {file}.");
  if (d.numreallam > d.nreal) d.numreallam = d.nreal;
  d.numlamtest = int_entry_plain(in, f, 2);
  if (d.numlamtest <= 0) in.fail("NUMLAMTEST must greater than 0 at line {line} of file {file}.");
  d.reallamselect = int_entry_plain(in, f, 3);
  if (d.reallamselect != 1 && d.reallamselect != 2)
    in.fail("REALLAMSELECT must be 1 or 2 at line {line} of file {file}.");
}

void read_regularisation_diversity(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.regdiverse = int_entry_plain(in, f, 1);
  if (d.regdiverse < 0 || d.regdiverse > 2) in.fail("REGDIVERSE must be 0, 1 or 2 at line {line} of file {file}.");
  if (d.vornmode == VornMode::regularisation && d.regdiverse == 1)
    fail_with("If VORNMODE is set to \"regularisation\" then REGDIVERSE must be set to 0 or 2.");
  if (d.regdiverse == 0) return;
  if (f.count() < 2) in.insufficient_entries();
  d.regdivfrac = real_entry_plain(in, f, 2);
  if (d.regdivfrac <= 0.0 || d.regdivfrac >= 1.0)
    in.fail("REGDIVFRAC must be greater than 0 and less than 1 at line {line} of file {file}.");
  if (d.regdiverse != 2) return;
  if (f.count() < 3) in.insufficient_entries();
  d.minregwtfac = real_entry_plain(in, f, 3);
  if (d.minregwtfac <= 0.0) in.fail("MINREGWTFAC must be greater than 0 at line {line} of file {file}.");
}

void read_phi_reduction(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 3);
  d.phiredtype = int_entry_plain(in, f, 1);
  if (d.phiredtype < 1 || d.phiredtype > 3) in.fail("PHIREDTYPE must be 1, 2 or 3 at line {line} of file {file}.");
  d.relphired = real_entry_plain(in, f, 2);
  if (d.relphired <= 0.0 || d.relphired >= 1.0)
    in.fail("RELPHIRED must be greater than 0 and less than 1 at line {line} of file {file}.");
  d.nphired = int_entry_plain(in, f, 3);
  if (d.nphired < 1) in.fail("NPHIRED must be 1 or greater at line {line} of file {file}.");
}

void read_secondary_realisations(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.nrealsec = int_entry_plain(in, f, 1);
  if (d.nrealsec < 0) in.fail("NREALSEC must be 0 or greater at line {line} of file {file}.");
  if (d.nrealsec == 0) return;
  if (f.count() < 3) in.insufficient_entries();
  d.asymsec = int_entry_plain(in, f, 2);
  if (d.asymsec < -1 || d.asymsec > 1) in.fail("ASYMSEC must be -1, 0 or 1 at line {line} of file {file}.");
  d.numseciter = int_entry_plain(in, f, 3);
  if (d.numseciter <= 0)
    in.fail(
        "If NREALSEC is greater than 0 then NUMSECITER must be greater than 0 at line {line} of file {file}.");
  if (d.numseciter > kMaxSecIter)
    in.fail("NUMSECITER must be {limit} or less at line {line} of file {file}.", {{"limit", "20"}});
  if (f.count() < d.numseciter + 3) in.insufficient_entries();
  for (int k = 0; k < d.numseciter; ++k) {
    const int itn = int_entry_plain(in, f, k + 4);
    if (itn <= 0)
      in.fail(
          "Iteration number for use of secondary realizations must be greater than zero at line {line} of file "
          "{file}.");
    for (int m = 0; m < k; ++m)
      if (d.seciter[static_cast<std::size_t>(m)] == itn)
        in.fail("Iteration number for secondary iterations is repeated at line {line} of file {file}.");
    d.seciter[static_cast<std::size_t>(k)] = itn;
  }
}

void read_supplementary_realisations(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.usesupint = int_entry_plain(in, f, 1);
  if (d.usesupint < 0 || d.usesupint == 1)
    in.fail(" USESUPINT must be 0 or greater than 1 at line {line} of file {file}.");
  if (d.usesupint == 0) return;
  if (f.count() < 6) in.insufficient_entries();
  d.maxsupitn = int_entry_plain(in, f, 2);
  if (d.nrealsec > 0)
    fail_with(
        "VEV_UD does not permit the use of secondary realizations and supplementary realizations at the same "
        "time.");
  if (d.maxsupitn < d.usesupint)
    in.fail(
        "If USESUPINT is greater than 0, then MAXSUPITN must be equal to or greater than USESUPINT at line "
        "{line} of file {file}.");
  d.supreplace = int_entry_plain(in, f, 3);
  if (d.supreplace != 0 && d.supreplace != 1) in.fail("SUPREPLACE must be 0 or 1 at line {line} of file {file}.");
  d.supthreshval = real_entry_plain(in, f, 4);
  if (d.supthreshval <= 0.0) in.fail("SUPTHRESHVAL must be greater than 0.0 at line {line} of file {file}.");
  d.supfrac = real_entry_plain(in, f, 5);
  if (d.supfrac <= 0.0) in.fail("SUPTHRESVAL must be greater than 0.0 at line {line} of file {file}.");
  d.temp_reject_threshold = real_entry_plain(in, f, 6);
  if (d.temp_reject_threshold <= 0.0)
    in.fail("TEMP_REJECT_THRESHOLD must be greater than 0.0 at line {line} of file {file}.");
}

// Reads a file-name line. A line that begins with "*" is a section header
// where a name belongs, whether or not the name is used.
void next_file_name_line(LineReader& in, std::string_view what) {
  in.next_line();
  if (starts_with(in.current_line, "*"))
    in.fail("The name of a {what} is expected on line {line} of file {file}.", {{"what", what}});
}

// The name on the current file-name line, with its ".jcb" test.
std::string take_ensemble_file(LineReader& in, std::string_view variable) {
  protect_quoted_blanks(in.current_line);
  LineFields f;
  split_with_entries(in, f, 1);
  std::string name = file_name_entry(f, 1, kNameWidth);
  if (name.size() < 4 || lower_copy(std::string_view(name).substr(name.size() - 4)) != ".jcb")
    in.fail("The {name} filename on line {line} of file {file} must have an extension of \".jcb\".",
            {{"name", variable}});
  return name;
}

// A secondary or supplementary ensemble file: not the parameter ensemble
// file (letter case aside), and present.
void check_other_ensemble_file(const ReadContext& ctx, const std::string& name, std::string_view kind) {
  const VornData& d = ctx.d;
  if (equal_padded(lower_copy(cut_to(name, 201)), lower_copy(d.parensfile)))
    fail_with(format_message(
        "The name of the {kind} parameter ensemble file must not be the same as that of the parameter ensemble "
        "file.",
        {{"kind", kind}}));
  if (!ctx.files->exists(name)) {
    const std::string quoted = quoted_file_name(name);
    fail_naming_file(format_message("Cannot find {kind} parameter ensemble file {name}.", {{"kind", kind}, {"name", quoted}}),
                     quoted, ctx.files->resolve(name));
  }
}

void read_ensemble_files(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  next_file_name_line(in, "parameter realization file");
  d.parensfile = take_ensemble_file(in, "PARENSFILE");

  next_file_name_line(in, "observation realization file");
  if (d.read_obs_ensemble == 1)
    d.obsensfile = take_ensemble_file(in, "OBSENSFILE");
  else
    d.obsensfile = "nul";

  next_file_name_line(in, "secondary parameter realization file");
  if (d.nrealsec > 0) {
    std::string name = take_ensemble_file(in, "PARENSECFILE");
    check_other_ensemble_file(ctx, name, "secondary");
    d.parensecfile = std::move(name);
  }

  next_file_name_line(in, "supplementary realization file");
  if (d.usesupint != 0) {
    std::string name = take_ensemble_file(in, "PARENSUPFILE");
    check_other_ensemble_file(ctx, name, "supplementary");
    d.parensupfile = std::move(name);
  }
}

}  // namespace

void read_rsi_section(ReadContext& ctx) {
  read_seed(ctx);
  read_ensemble_settings(ctx);
  read_change_limits(ctx);
  read_lambda_testing(ctx);
  read_regularisation_diversity(ctx);
  read_phi_reduction(ctx);
  read_secondary_realisations(ctx);
  read_supplementary_realisations(ctx);
  read_ensemble_files(ctx);
}

}  // namespace vcost
