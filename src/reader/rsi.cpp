// The RSI section: eight lines of settings, then four file-name lines.
#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

// Fills the store with the ensemble settings of a control file and fails on the first value that
// breaks a rule. The entry point runs one helper per settings line, then a helper for the file
// names; since each helper advances the shared LineReader, the call order is the line order. Later
// helpers also depend on values stored by earlier ones: nreal caps numreallam, nrealsec rules out
// supplementary realisations, and read_obs_ensemble, nrealsec and usesupint decide which file
// names are taken. Entries are counted from 1.
constexpr int kSeedNotSupplied = 2147483647;
// The message for kNumseciterTooLarge spells this limit out as the text "20", so the two must
// change together.
constexpr int kMaxSecIter = 20;
constexpr std::size_t kNameWidth = 256;

[[noreturn]] void must_be_0_or_1(const LineReader& in, std::string_view entry, std::string_view name) {
  in.fail_at(entry, finding::kMustBe0Or1, {{"name", name}});
}

void read_seed(ReadContext& ctx) {
  LineFields f;
  next_line_with_entries(ctx.in, f, 1);
  const int seed = int_entry_plain(ctx.in, f, 1);
  // The marker value means that no seed was set before this line, so the one read here is taken.
  // Otherwise the line has to repeat the seed already held: with 55 in the store, 55 passes and 56
  // fails.
  if (ctx.d.randomseed == kSeedNotSupplied) {
    ctx.d.randomseed = seed;
  } else if (seed != ctx.d.randomseed) {
    ctx.in.fail_at(f[1], finding::kRandomseedDisagrees);
  }
}

// Five entries are required and a sixth is optional. nreal and read_obs_ensemble are used again
// further down the section.
void read_ensemble_settings(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 5);
  d.nreal = int_entry_plain(in, f, 1);
  d.include_base = int_entry_plain(in, f, 2);
  if (d.include_base != 0 && d.include_base != 1) must_be_0_or_1(in, f[2], "INCLUDE_BASE");
  d.lose_if_no_imp = int_entry_plain(in, f, 3);
  if (d.lose_if_no_imp < 0) in.fail_at(f[3], finding::kLoseIfNoImpNegative);
  d.lose_phi_quantile = real_entry_plain(in, f, 4);
  // Both ends are excluded, so 0.0 and 1.0 are refused.
  if (d.lose_phi_quantile <= 0.0 || d.lose_phi_quantile >= 1.0)
    in.fail_at(f[4], finding::kLosePhiQuantileRange);
  d.read_obs_ensemble = int_entry_plain(in, f, 5);
  if (d.read_obs_ensemble < -1 || d.read_obs_ensemble > 1)
    in.fail_at(f[5], finding::kReadObsEnsembleRange);
  // Set before the count test so that a line of five entries leaves a definite 0.
  d.nmda = 0;
  if (f.count() >= 6) {
    d.nmda = int_entry_plain(in, f, 6);
    // A positive nmda is accepted only with read_obs_ensemble at -1; both 0 and 1 are refused.
    if (d.nmda > 0 && d.read_obs_ensemble != -1)
      fail_with(finding::kNmdaWithoutObsEnsemble);
  }
}

void read_change_limits(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 6);
  d.rsi_relparmax = real_entry_plain(in, f, 1);
  if (d.rsi_relparmax <= 0.0) in.fail_at(f[1], finding::kRsiRelparmaxNotPositive);
  d.rsi_facparmax = real_entry_plain(in, f, 2);
  // The bound itself is refused here, whereas reject_threshold below may equal 1.0.
  if (d.rsi_facparmax <= 1.0) in.fail_at(f[2], finding::kRsiFacparmaxNotAboveOne);
  d.supparmax = real_entry_plain(in, f, 3);
  if (d.supparmax <= 0.0) in.fail_at(f[3], finding::kSupparmaxNotPositive);
  d.iboundopt = int_entry_plain(in, f, 4);
  if (d.iboundopt < 0 || d.iboundopt > 3) in.fail_at(f[4], finding::kIboundoptRange);
  d.reject_update = int_entry_plain(in, f, 5);
  if (d.reject_update != 0 && d.reject_update != 1)
    in.fail_at(f[5], finding::kRejectUpdateRange);
  d.reject_threshold = real_entry_plain(in, f, 6);
  if (d.reject_threshold < 1.0) in.fail_at(f[6], finding::kRejectThresholdTooSmall);
}

void read_lambda_testing(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 3);
  d.numreallam = int_entry_plain(in, f, 1);
  if (d.numreallam <= 0) in.fail_at(f[1], finding::kNumreallamNotPositive);
  // A request above nreal is lowered without a message: with nreal 100, an entry of 150 is stored
  // as 100. This needs nreal from the ensemble settings line, which must be read first.
  if (d.numreallam > d.nreal) d.numreallam = d.nreal;
  d.numlamtest = int_entry_plain(in, f, 2);
  if (d.numlamtest <= 0) in.fail_at(f[2], finding::kNumlamtestNotPositive);
  d.reallamselect = int_entry_plain(in, f, 3);
  if (d.reallamselect != 1 && d.reallamselect != 2)
    in.fail_at(f[3], finding::kReallamselectRange);
}

// The first entry decides how many must follow: 0 needs none, 1 needs regdivfrac, and 2 needs
// regdivfrac and minregwtfac. Values that are not needed keep what the store held.
void read_regularisation_diversity(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.regdiverse = int_entry_plain(in, f, 1);
  if (d.regdiverse < 0 || d.regdiverse > 2) in.fail_at(f[1], finding::kRegdiverseRange);
  if (d.vornmode == VornMode::regularisation && d.regdiverse == 1)
    fail_with(finding::kRegdiverseInRegularisation);
  if (d.regdiverse == 0) return;
  // The line was only checked for one entry, so the count has to be tested again before entry 2 is
  // used.
  if (f.count() < 2) in.insufficient_entries();
  d.regdivfrac = real_entry_plain(in, f, 2);
  if (d.regdivfrac <= 0.0 || d.regdivfrac >= 1.0)
    in.fail_at(f[2], finding::kRegdivfracRange);
  if (d.regdiverse != 2) return;
  if (f.count() < 3) in.insufficient_entries();
  d.minregwtfac = real_entry_plain(in, f, 3);
  if (d.minregwtfac <= 0.0) in.fail_at(f[3], finding::kMinregwtfacNotPositive);
}

void read_phi_reduction(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 3);
  d.phiredtype = int_entry_plain(in, f, 1);
  if (d.phiredtype < 1 || d.phiredtype > 3) in.fail_at(f[1], finding::kPhiredtypeRange);
  d.relphired = real_entry_plain(in, f, 2);
  if (d.relphired <= 0.0 || d.relphired >= 1.0)
    in.fail_at(f[2], finding::kRelphiredRange);
  d.nphired = int_entry_plain(in, f, 3);
  if (d.nphired < 1) in.fail_at(f[3], finding::kNphiredTooSmall);
}

// With nrealsec at 0 the rest of the line is ignored. Otherwise asymsec and numseciter follow,
// then numseciter iteration numbers from entry 4 onward.
void read_secondary_realisations(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.nrealsec = int_entry_plain(in, f, 1);
  if (d.nrealsec < 0) in.fail_at(f[1], finding::kNrealsecNegative);
  if (d.nrealsec == 0) return;
  if (f.count() < 3) in.insufficient_entries();
  d.asymsec = int_entry_plain(in, f, 2);
  if (d.asymsec < -1 || d.asymsec > 1) in.fail_at(f[2], finding::kAsymsecRange);
  d.numseciter = int_entry_plain(in, f, 3);
  if (d.numseciter <= 0)
    in.fail_at(f[3], finding::kNumseciterNotPositive);
  // Tested before the count below, which keeps numseciter + 3 from overflowing and bounds the
  // index into seciter.
  if (d.numseciter > kMaxSecIter)
    in.fail_at(f[3], finding::kNumseciterTooLarge, {{"limit", "20"}});
  // Three leading entries plus the list: numseciter 2 needs five entries, and the loop reads
  // entries 4 and 5.
  if (f.count() < d.numseciter + 3) in.insufficient_entries();
  for (int k = 0; k < d.numseciter; ++k) {
    const int itn = int_entry_plain(in, f, k + 4);
    if (itn <= 0)
      in.fail_at(f[k + 4], finding::kSeciterNotPositive);
    // Compares with the k numbers already stored, so a repeat is reported at its later entry. In
    // the list 2 5 2 the third number fails. The numbers need not be in ascending order.
    for (int m = 0; m < k; ++m)
      if (d.seciter[static_cast<std::size_t>(m)] == itn)
        in.fail_at(f[k + 4], finding::kSeciterRepeated);
    d.seciter[static_cast<std::size_t>(k)] = itn;
  }
}

void read_supplementary_realisations(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;
  next_line_with_entries(in, f, 1);
  d.usesupint = int_entry_plain(in, f, 1);
  // Zero switches the feature off and 1 is refused along with negatives, so the smallest active
  // value is 2.
  if (d.usesupint < 0 || d.usesupint == 1)
    in.fail_at(f[1], finding::kUsesupintRange);
  if (d.usesupint == 0) return;
  if (f.count() < 6) in.insufficient_entries();
  d.maxsupitn = int_entry_plain(in, f, 2);
  // Reached only when usesupint is not 0. It makes secondary and supplementary realisations
  // exclude each other, so at most one of the last two file names is ever taken.
  if (d.nrealsec > 0)
    fail_with(finding::kSecondaryWithSupplementary);
  // Equality is allowed: with usesupint 3, a maxsupitn of 3 passes and 2 fails.
  if (d.maxsupitn < d.usesupint)
    in.fail_at(f[2], finding::kMaxsupitnBelowUsesupint);
  d.supreplace = int_entry_plain(in, f, 3);
  if (d.supreplace != 0 && d.supreplace != 1) in.fail_at(f[3], finding::kSupreplaceRange);
  d.supthreshval = real_entry_plain(in, f, 4);
  if (d.supthreshval <= 0.0) in.fail_at(f[4], finding::kSupthreshvalNotPositive);
  d.supfrac = real_entry_plain(in, f, 5);
  if (d.supfrac <= 0.0) in.fail_at(f[5], finding::kSupfracNotPositive);
  d.temp_reject_threshold = real_entry_plain(in, f, 6);
  if (d.temp_reject_threshold <= 0.0)
    in.fail_at(f[6], finding::kTempRejectThresholdNotPositive);
}

// Reads a file-name line. A line that begins with "*" is a section header
// where a name belongs, whether or not the name is used.
void next_file_name_line(LineReader& in, std::string_view what) {
  in.next_line();
  if (starts_with(in.current_line, "*"))
    in.fail(finding::kEnsembleFileNameExpected, {{"what", what}});
}

// The name on the current file-name line, with its ".jcb" test.
std::string take_ensemble_file(LineReader& in, std::string_view variable) {
  // Has to come before the split, so that a quoted name containing blanks stays one entry.
  protect_quoted_blanks(in.current_line);
  LineFields f;
  split_with_entries(in, f, 1);
  std::string name = file_name_entry(f, 1, kNameWidth);
  // The length test comes first because size() - 4 would wrap around for a shorter name and substr
  // would throw. The ending is compared in lower case, so RUN.JCB passes, and the name is returned
  // with its own letter case.
  if (name.size() < 4 || lower_copy(std::string_view(name).substr(name.size() - 4)) != ".jcb")
    in.fail_at(f[1], finding::kEnsembleFileExtension, {{"name", variable}});
  return name;
}

// A secondary or supplementary ensemble file: not the parameter ensemble
// file (letter case aside), and present.
void check_other_ensemble_file(const ReadContext& ctx, const std::string& name, std::string_view kind) {
  const VornData& d = ctx.d;
  // Both sides are lowered, so Base.jcb and base.jcb count as the same file. parensfile must
  // already be stored when this runs.
  if (equal_padded(lower_copy(cut_to(name, 201)), lower_copy(d.parensfile)))
    fail_with(finding::kEnsembleFileSameAsParensfile, {{"kind", kind}});
  if (!ctx.files->exists(name)) {
    const std::string quoted = quoted_file_name(name);
    // The name is the first entry of the current line: the fault lies there.
    const LineFields f(ctx.in.current_line);
    const NamingPlace place = f.count() >= 1 ? ctx.in.naming_place(f[1]) : NamingPlace{ctx.in.line_number(), {}};
    ctx.in.fail_naming(finding::kEnsembleFileMissing, {{"kind", kind}, {"name", quoted}}, place);
  }
}

// All four lines are consumed whatever the settings, which keeps the reader in step; a name that
// is not needed gets only the header test. The parameter ensemble name comes first because the
// later names are compared with it.
void read_ensemble_files(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  next_file_name_line(in, "parameter realization file");
  d.parensfile = take_ensemble_file(in, "PARENSFILE");

  next_file_name_line(in, "observation realization file");
  // Only 1 takes a name from the line; for 0 and -1 the store gets "nul" and the line's content is
  // not examined further.
  if (d.read_obs_ensemble == 1)
    d.obsensfile = take_ensemble_file(in, "OBSENSFILE");
  else
    d.obsensfile = "nul";

  next_file_name_line(in, "secondary parameter realization file");
  if (d.nrealsec > 0) {
    std::string name = take_ensemble_file(in, "PARENSECFILE");
    check_other_ensemble_file(ctx, name, "secondary");
    // Stored only after the checks, so a refused name never reaches the store.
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
