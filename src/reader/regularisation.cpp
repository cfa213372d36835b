// "* regularisation" (VORNMODE 3) and "* pareto" (VORNMODE 4). In any other
// mode neither section is looked at, even when the file holds one.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/keyword_variables.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// PHIMACCEPT may lie this far above PHIMLIM; the factor is a single-precision
// constant, so the limit is 1.100000023841858, not 1.1.
constexpr double kPhimacceptFactor = static_cast<double>(1.1F);

// Removes the leading blanks of `s` in place.
void shift_left(std::string& s) { s.erase(0, s.size() - trim_left(s).size()); }

// Field j of `f` in lower case, compared as a whole word.
bool word_is(const LineFields& f, int j, std::string_view word) {
  std::string_view w = f[j];
  if (w.size() != word.size()) return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (lower_ascii(w[i]) != word[i]) return false;
  }
  return true;
}

// ---- regularisation -------------------------------------------------------------

// The current line while keyword entries are taken out of it: each entry
// taken out (keyword, "=", value) leaves the rest of the line, lower-cased,
// closed up behind it. The line as read and the stretches taken out are
// kept, so that an entry of what is left, or the value taken out, is found
// in the columns of the line as read.
class TakenEntries {
 public:
  explicit TakenEntries(const LineReader& in) : in_(in), as_read_(in.current_line) {}

  // Runs `take`, which takes at most one entry out of the current line; the
  // columns of that entry's value, nothing when none was taken out.
  template <class Take>
  std::optional<Columns> take(Take&& take_entry) {
    std::string before = in_.current_line;
    to_lower_ascii(before);
    take_entry();
    const std::string& after = in_.current_line;
    if (after.size() >= before.size()) return std::nullopt;
    // The entry ends before a blank or the end of the line, and begins with
    // a letter of its keyword: where the lines first differ, it begins.
    const std::size_t length = before.size() - after.size();
    std::size_t p = 0;
    while (p < after.size() && before[p] == after[p]) ++p;
    if (before.compare(p + length, std::string::npos, after, p, std::string::npos) != 0) {
      sound_ = false;
      return std::nullopt;
    }
    const std::string_view entry = std::string_view(before).substr(p, length);
    std::size_t v = entry.find('=');
    if (v == std::string_view::npos) v = 0;
    ++v;
    while (v < entry.size() && entry[v] == ' ') ++v;
    std::optional<Columns> value;
    if (v < entry.size() && sound_) value = columns_read(to_read(p + v), to_read(p + length - 1));
    taken_.emplace_back(p, length);
    return value;
  }

  // The columns of `entry`, a part of the current line as it now stands.
  std::optional<Columns> columns_of(std::string_view entry) const {
    const std::string_view line(in_.current_line);
    const char* const end = line.data() + line.size();
    if (!sound_ || entry.empty() || entry.data() < line.data() || entry.data() + entry.size() > end)
      return std::nullopt;
    const auto pos = static_cast<std::size_t>(entry.data() - line.data());
    const std::size_t first = to_read(pos);
    const std::size_t last = to_read(pos + entry.size() - 1);
    // An entry of what is left never straddles a stretch taken out.
    if (last - first != entry.size() - 1) return std::nullopt;
    return columns_read(first, last);
  }

  [[noreturn]] void fail_at(std::string_view entry, const finding::FindingTemplate& finding) const {
    fail_on(columns_of(entry), finding);
  }
  [[noreturn]] void fail_on(std::optional<Columns> columns, const finding::FindingTemplate& finding) const {
    ReadFailure f = in_.failure(finding);
    f.columns = columns;
    fail_with(std::move(f));
  }

  // Field j of `f` (which splits the current line) read as a real; a field
  // that does not read gives the illegal entry, on that field.
  double real_entry(const LineFields& f, int j) const {
    double v = 0;
    if (read_real_field(f.line(), f.pos(j), v) != 0) fail_at(f[j], finding::kIllegalEntry);
    return v;
  }

 private:
  // Position `pos` of the line as it now stands, in the line as read.
  std::size_t to_read(std::size_t pos) const {
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
      if (pos >= it->first) pos += it->second;
    }
    return pos;
  }
  // The columns of positions first..last (inclusive) of the line as read.
  Columns columns_read(std::size_t first, std::size_t last) const {
    const std::string_view read(as_read_);
    const int before = static_cast<int>(in_.lead) + character_count(read.substr(0, first));
    return Columns{before + 1, before + character_count(read.substr(first, last - first + 1))};
  }

  const LineReader& in_;
  std::string as_read_;
  std::vector<std::pair<std::size_t, std::size_t>> taken_;  // (position then, length), in order
  bool sound_ = true;
};

// Line 1: PHIMLIM PHIMACCEPT [FRACPHIM] [MEMSAVE|NOMEMSAVE [NOCG|CG]], with
// the keyword settings REG2MEASRAT and LAMBDA_FOR_REG anywhere on it.
void read_regularisation_line1(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  TakenEntries line(in);

  d.reg2measrat = 0.0;
  const std::optional<Columns> reg2measrat =
      line.take([&] { read_real_keyword(in, in.current_line, "reg2measrat", "REG2MEASRAT", d.reg2measrat); });
  if (d.reg2measrat >= 1.0) line.fail_on(reg2measrat, finding::kReg2measratTooLarge);

  // Rounded to the nearest integer, halves away from zero: only values in
  // (-0.5, 1.5) give 0 or 1, and nothing else needs to be converted.
  double lambda = 0.0;
  const std::optional<Columns> lambda_columns =
      line.take([&] { read_real_keyword(in, in.current_line, "lambda_for_reg", "LAMBDA_FOR_REG", lambda); });
  if (!(lambda > -0.5 && lambda < 1.5)) line.fail_on(lambda_columns, finding::kLambdaForRegRange);
  d.lambdareg = lambda >= 0.5 ? 1 : 0;
  if (d.lambdareg == 1) {
    if (d.lsqrmode == 0)
      fail_with(finding::kLambdaForRegWithoutLsqr);
    if (d.reg2measrat > 0.0)
      fail_with(finding::kLambdaForRegWithReg2measrat);
  }

  const LineFields f(in.current_line);
  if (f.count() < 2) in.insufficient_entries();
  d.phimlim = line.real_entry(f, 1);
  d.phimaccept = line.real_entry(f, 2);

  d.fracphim = -1.0E30;
  int k = 3;  // the entry where MEMSAVE or NOMEMSAVE may stand
  if (f.count() >= 3 && !word_is(f, 3, "memsave") && !word_is(f, 3, "nomemsave")) {
    const double fracphim = line.real_entry(f, 3);
    if (fracphim >= 1.0) line.fail_at(f[3], finding::kFracphimTooLarge);
    if (fracphim > 0.0) d.fracphim = fracphim;
    k = 4;
    if (f.count() >= 4 && !word_is(f, 4, "memsave") && !word_is(f, 4, "nomemsave"))
      line.fail_at(f[4], finding::kIllegalEntry);
  }
  if (f.count() >= k) {
    if (word_is(f, k, "memsave")) line.fail_at(f[k], finding::kMemsave);
    d.memsave = 0;
    if (f.count() >= k + 1) {
      if (word_is(f, k + 1, "cg"))
        line.fail_at(f[k + 1], finding::kCgSolver);
      if (!word_is(f, k + 1, "nocg")) line.fail_at(f[k + 1], finding::kIllegalEntry);
    }
  }

  // Each fault lies on the first entry that breaks its rule.
  if (d.phimlim <= 0.0 || d.phimaccept <= 0.0)
    line.fail_at(f[d.phimlim <= 0.0 ? 1 : 2], finding::kPhimlimNotPositive);
  if (d.phimaccept <= d.phimlim || d.phimaccept > kPhimacceptFactor * d.phimlim)
    line.fail_at(f[2], finding::kPhimacceptRange);
}

// Line 2: WFINIT WFMIN WFMAX [linreg|nonlinreg|continue|nocontinue]...
void read_regularisation_line2(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  const LineFields f(in.current_line);
  if (f.count() < 3) in.insufficient_entries();
  d.wfinit = in.real_entry(f, 1);
  d.wfmin = in.real_entry(f, 2);
  d.wfmax = in.real_entry(f, 3);
  d.linreg = 0;
  d.regcontinue = 0;
  for (int j = 4; j <= 5 && j <= f.count(); ++j) {
    if (word_is(f, j, "linreg")) {
      d.linreg = 1;
    } else if (word_is(f, j, "nonlinreg")) {
      d.linreg = 0;
    } else if (word_is(f, j, "continue")) {
      d.regcontinue = 1;
    } else if (word_is(f, j, "nocontinue")) {
      d.regcontinue = 0;
    } else {
      in.illegal_entry_at(f[j]);
    }
  }
}

// Line 3: WFFAC WFTOL [IREGADJ [NOPTREGADJ REGWEIGHTRAT [REGSINGTHRESH]]].
void read_regularisation_line3(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  const LineFields f(in.current_line);
  if (f.count() < 2) in.insufficient_entries();
  d.wffac = in.real_entry(f, 1);
  d.wftol = in.real_entry(f, 2);
  d.iregadj = 0;
  if (f.count() < 3) return;
  d.iregadj = in.int_entry(f, 3);
  if (d.iregadj < 0 || d.iregadj > 5) in.fail_at(f[3], finding::kIregadjRange);
  if (d.iregadj < 4) return;

  if (f.count() < 5) in.fail(d.iregadj == 4 ? finding::kIregadjFourEntries : finding::kIregadjFiveEntries);
  d.noptregadj = in.int_entry(f, 4);
  if (d.noptregadj <= 0) in.fail_at(f[4], finding::kNoptregadjNotPositive);
  d.regweightrat = in.real_entry(f, 5);
  if (!(std::fabs(d.regweightrat) >= 1.0))
    fail_with(finding::kRegweightratRange);
  if (d.iregadj != 5) return;

  if (f.count() < 6) in.fail(finding::kIregadjFiveEntries);
  d.regsingthresh = in.real_entry(f, 6);
  if (d.regsingthresh <= 0.0 || d.regsingthresh >= 1.0)
    in.fail_at(f[6], finding::kRegsingthreshRange);
  d.regweightrat = std::fabs(d.regweightrat);
}

void read_regularisation(ReadContext& ctx) {
  require_header(ctx, "* regularisation");
  read_regularisation_line1(ctx);
  read_regularisation_line2(ctx);
  read_regularisation_line3(ctx);
}

// ---- pareto ----------------------------------------------------------------------

// Derivative increment switching cannot go with Pareto mode: no group with
// an adjustable member may use "switch" or "switch_5".
void check_pareto_derivatives(const VornData& d) {
  std::vector<char> has_adjustable(static_cast<std::size_t>(d.npargp > 0 ? d.npargp : 0) + 1, 0);
  for (int p = 1; p <= d.npar; ++p) {
    const int g = d.ipargp.get(p);
    if (d.itrans.get(p) >= 0 && g >= 1 && g <= d.npargp) has_adjustable[static_cast<std::size_t>(g)] = 1;
  }
  for (int g = 1; g <= d.npargp; ++g) {
    if (!has_adjustable[static_cast<std::size_t>(g)]) continue;
    const int code = d.forcen.get(g);
    if (code != 1 && code != 4) continue;
    const std::string group(d.pargnme.get(g).view());
    fail_with(finding::kParetoSwitchingForcen, {{"group", group}, {"forcen", code == 1 ? "switch" : "switch_5"}});
  }
}

// The name of an observation or prior-information item as the Pareto lines
// give it: its first 25 characters with blanks restored, left-justified; the
// first 20 of them are compared.
std::string item_name(std::string_view entry) {
  std::string item(entry.substr(0, std::min<std::size_t>(entry.size(), 25)));
  blank_every(item, kProtectedBlank);
  shift_left(item);
  item.resize(cut_to(item, 20).size());
  return item;
}

// Finds observation and prior-information items by name, first match in
// row order (observations before the labels of the prior information). Only
// this section looks items up by name, so the rows are indexed here, once,
// when the first item is looked up.
class ItemFinder {
 public:
  explicit ItemFinder(const ReadContext& ctx) : ctx_(ctx) {}

  // Row of the item named by `entry` (a field of the current line); fails,
  // on that entry, when there is none.
  int find(std::string_view entry) {
    const VornData& d = ctx_.d;
    const std::string item = item_name(entry);
    if (!rows_built_) {
      for (int row = 1; row <= d.nxrow; ++row) rows_.insert(d.aobs, row);
      rows_built_ = true;
    }
    const int row = rows_.find(d.aobs, item);
    // A faulty line that gave no name may have been meant to name it.
    if (row == 0 && !ctx_.unknown.unnamed_row)
      ctx_.in.fail_at(entry, finding::kUnknownItem, {{"item", item}});
    return row;
  }

 private:
  const ReadContext& ctx_;
  NameIndex rows_;
  bool rows_built_ = false;
};

// Line 1: the observation group whose weights are varied.
void read_pareto_group(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  std::string line = in.current_line;
  protect_quoted_blanks(line);
  // The name is the whole line, within the quotes where it has them: its
  // faults lie there in the line as read.
  const std::size_t name_at = line.size() - trim_left(line).size();
  const std::string_view name_as_read =
      std::string_view(in.current_line).substr(name_at, trimmed_length(line) - std::min(name_at, trimmed_length(line)));
  shift_left(line);
  if (!line.empty() && (line.front() == '"' || line.front() == '\'')) line.erase(0, 1);
  line.resize(trimmed_length(line));
  if (!line.empty() && (line.back() == '"' || line.back() == '\'')) line.pop_back();
  to_lower_ascii(line);
  line.resize(std::min<std::size_t>(line.size(), 20));
  blank_every(line, kProtectedBlank);
  shift_left(line);
  const std::string group(cut_to(line, 12));

  const int g = d.obsgp_index.find(d.obgnme, group);
  if (g == 0 && ctx.unknown.unnamed_observation_group) return;
  if (g == 0) in.fail_at(name_as_read, finding::kUnknownObservationGroup, {{"group", group}});
  d.par_nobgnm = g;
  // Members and weights are not known past a faulty observation or equation.
  if (ctx.unknown.row || ctx.unknown.observation_group) return;

  bool member = false;
  bool weighted = false;
  for (int row = 1; row <= d.nxrow; ++row) {
    if (d.nobgnm.get(row) != d.par_nobgnm) continue;
    member = true;
    if (d.owght.get(row) > 0.0) {
      weighted = true;
      break;
    }
  }
  if (!member)
    in.fail_at(name_as_read, finding::kParetoGroupWithoutMembers, {{"group", group}});
  if (d.covind.get(d.par_nobgnm) == 0 && !weighted)
    in.fail_at(name_as_read, finding::kParetoGroupWithoutWeights, {{"group", group}});
}

// Line 5 (alternative termination): ITEM above|below THRESHOLD NUM_ITER_THRESH.
void read_pareto_alt_term(ReadContext& ctx, ItemFinder& items) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  std::string& line = in.current_line;
  protect_quoted_blanks(line);
  for (char& c : line) {
    if (c == '"' || c == '\'') c = ' ';
  }
  to_lower_ascii(line);
  const LineFields f(line);
  if (f.count() < 4) in.insufficient_entries();
  d.nobs_term = items.find(f[1]);
  if (f[2] == "above") {
    d.n_above_below = 1;
  } else if (f[2] == "below") {
    d.n_above_below = -1;
  } else {
    in.illegal_entry_at(f[2]);
  }
  d.obs_thresh = in.real_entry(f, 3);
  d.num_iter_thresh = in.int_entry(f, 4);
  if (d.num_iter_thresh < 1) in.illegal_entry_at(f[4]);
}

// NOBS_REPORT, then (when above zero) one line holding the items to report.
void read_pareto_report(ReadContext& ctx, ItemFinder& items) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  in.next_line();
  {
    const LineFields f(in.current_line);
    if (f.count() < 1) in.insufficient_entries();
    d.nobs_report = in.int_entry(f, 1);
    if (d.nobs_report < 0) in.illegal_entry_at(f[1]);
  }
  if (d.nobs_report == 0) return;

  d.iobs_report.allocate(d.nobs_report);
  in.next_line();
  std::string& line = in.current_line;
  to_lower_ascii(line);
  protect_quoted_blanks(line);
  std::size_t done = 0;  // characters of the line already used
  for (int k = 1; k <= d.nobs_report; ++k) {
    const std::string_view rest = std::string_view(line).substr(done);
    std::array<FieldPos, 1> pos{};
    if (split_line_fields(1, rest, pos) != 0) in.insufficient_entries();
    d.iobs_report(k) = items.find(field_text(rest, pos[0]));
    done += static_cast<std::size_t>(pos[0].right);
  }
}

void read_pareto(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  // Which groups have adjustable members is not known past a faulty
  // parameter or group line.
  if (!ctx.unknown.parameter_group && ctx.unknown.parameters.empty()) check_pareto_derivatives(d);
  require_header(ctx, "* pareto");
  read_pareto_group(ctx);

  in.next_line();
  {
    const LineFields f(in.current_line);
    if (f.count() < 3) in.insufficient_entries();
    d.par_wtfac_start = in.real_entry(f, 1);
    d.par_wtfac_fin = in.real_entry(f, 2);
    d.num_wtfac_inc = in.int_entry(f, 3);
    // A value out of its range lies on its entry; the final factor below the
    // first, on the line.
    if (d.par_wtfac_start < 0.0) in.illegal_entry_at(f[1]);
    if (d.par_wtfac_fin < d.par_wtfac_start) in.illegal_entry();
    if (d.num_wtfac_inc < 1) in.illegal_entry_at(f[3]);
  }

  in.next_line();
  {
    const LineFields f(in.current_line);
    if (f.count() < 3) in.insufficient_entries();
    d.num_iter_start = in.int_entry(f, 1);
    d.num_iter_gen = in.int_entry(f, 2);
    d.num_iter_fin = in.int_entry(f, 3);
    if (d.num_iter_start < 0) in.illegal_entry_at(f[1]);
    if (d.num_iter_fin < 0) in.illegal_entry_at(f[3]);
    if (d.num_iter_gen < 1) in.illegal_entry_at(f[2]);
  }

  in.next_line();
  {
    const LineFields f(in.current_line);
    if (f.count() < 1) in.insufficient_entries();
    d.alt_term = in.int_entry(f, 1);
    if (d.alt_term != 0 && d.alt_term != 1) in.illegal_entry_at(f[1]);
  }
  ItemFinder items(ctx);
  if (d.alt_term == 1) read_pareto_alt_term(ctx, items);
  read_pareto_report(ctx, items);
}

}  // namespace

void read_regularisation_and_pareto(ReadContext& ctx) {
  ctx.begin_section();
  if (ctx.d.vornmode == VornMode::regularisation) {
    read_regularisation(ctx);
  } else if (ctx.d.vornmode == VornMode::pareto) {
    read_pareto(ctx);
  }
}

}  // namespace vcost
