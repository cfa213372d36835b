/*
 * Turns a finished cost estimate into a report in two steps: make_report works out the figures,
 * warnings and money texts, and the write_report that takes a Report prints them without computing
 * any. The other write_report overload chains the two. Figures that do not apply travel as empty
 * optionals and become "na" only when printed. The mode name and the warnings are views of
 * constant texts, so a Report does not depend on the estimate or the store once it is made.
 */
#include "cost/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/numbers.h"

namespace vcost {

namespace {

// The widest amounts that fit are 999999999.99 and, because the sign counts too, -99999999.99.
constexpr std::size_t kMoneyWidth = 12;
constexpr std::size_t kLabelWidth = 62;  // ": " stands in columns 63 and 64
// Serves both the upgrade-run figure and the idle figure for upgrade testing, which would
// contradict each other if only one of them used a new limit.
constexpr long long kMaxUpgradeRuns = 7LL * VornData::def_numlam;

std::string money_overflow() { return std::string(kMoneyWidth, '*'); }

// A value that lies exactly halfway between two hundredths is an odd number
// of eighths; std::to_chars would round it to even, money rounds it away from
// zero. Returns false when `value` is not such a half. Takes values below
// 1e10 in magnitude.
bool format_half_cent(double value, std::string& text) {
  const double eighths = value * 8.0;  // exact: a power-of-two scaling
  // One eighth is 12.5 hundredths, so only an odd count of eighths ends in half a hundredth: 0.125
  // is 1 eighth and qualifies, 0.25 is 2 eighths and does not.
  if (std::trunc(eighths) != eighths || std::fmod(eighths, 2.0) == 0.0) return false;
  const long long j = static_cast<long long>(std::fabs(eighths));
  // j is odd here, so 25 * j + 1 is even and the division is exact: 0.375 gives j = 3, then 76 / 2
  // = 38 cents.
  const long long cents = (25 * j + 1) / 2;  // 12.5 j rounded up
  std::array<char, 32> buf{};
  char* p = buf.data();
  char* const end = buf.data() + buf.size();
  // The cents come from the absolute value, so the sign is written separately; this also keeps it
  // for -0.125, whose whole part is 0.
  if (value < 0) *p++ = '-';
  p = std::to_chars(p, end, cents / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + cents % 100 / 10);
  *p++ = static_cast<char>('0' + cents % 10);
  text.assign(buf.data(), p);
  return true;
}

void report_line(std::ostream& out, std::string_view label, std::string_view value) {
  // The min keeps the unsigned subtraction from wrapping round for a label longer than the column;
  // such a label gets no padding and pushes the colon to the right.
  out << label << std::string(kLabelWidth - std::min(label.size(), kLabelWidth), ' ') << ": " << value << '\n';
}

std::string_view mode_name(VornMode vornmode) {
  switch (vornmode) {
    case VornMode::estimation:
      return "estimation";
    case VornMode::regularisation:
      return "regularization";
    case VornMode::pareto:
      return "pareto";
    case VornMode::unset:
      break;
  }
  return "";
}

}  // namespace

std::string format_money(double value) {
  // Anything of ten digits before the point is too wide; this also catches
  // infinities and NaN.
  if (!(std::fabs(value) < 1.0e10)) return money_overflow();
  std::string text;
  // Exact halves are tried first because to_chars would send 0.125 to 0.12 instead of 0.13; for
  // other values both rules agree.
  if (!format_half_cent(value, text)) {
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    text.assign(buf.data(), res.ptr);
  }
  // Values from 1e9 up to 1e10 pass the first check but need 13 characters, as does -100000000.00,
  // so the finished text is measured, after rounding.
  if (text.size() > kMoneyWidth) return money_overflow();
  return text;
}

namespace {
namespace warning {
// These arrays need static storage because a ReportWarning keeps only a span over its lines.
constexpr std::array<std::string_view, 1> kHardStop = {
    " Warning: estimated costs are limited by HARDSTOPHOURS setting in VRN file."};
constexpr std::array<std::string_view, 1> kSoftStop = {
    " Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file."};
constexpr std::array<std::string_view, 3> kNoLsqr = {
    " Warning: the manager's run time (and hence the total cost) is unpredictable ",
    " as a large number of parameters is being estimated, but LSQR is not being ",
    " used as the solution mechanism."};
constexpr std::array<std::string_view, 2> kLargeProblem = {
    " Warning: because of the large inverse problem dimensions, consider using ",
    " vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager."};
}  // namespace warning
}  // namespace

// Idle agents are the places offered by all batches less the runs that fill them: 10 runs on 4
// agents take 3 batches, so 3 * 4 - 10 = 2. The batch counts must have been made with the same
// agent count.
JacobianIdle jacobian_idle(const CostResult& r, long long agents) {
  JacobianIdle idle;
  idle.before = r.jacbatch_before * agents - r.jacruns_before;
  if (r.jacruns_after != r.jacruns_before) idle.after = r.jacbatch_after * agents - r.jacruns_after;
  return idle;
}

Report make_report(const CostResult& r, const VornData& d, int agents) {
  Report rep;
  rep.cost_without = r.cost_without;
  rep.cost_with = r.cost_with;
  rep.cost_without_text = format_money(r.cost_without);
  rep.cost_with_text = format_money(r.cost_with);

  if (r.stop_limited) {
    // Any softhard value other than 1 is reported as a soft stop.
    rep.warnings.push_back(d.softhard == 1 ? ReportWarning{"hard_stop_hours", warning::kHardStop}
                                           : ReportWarning{"soft_stop_hours", warning::kSoftStop});
  }
  // Above 2500 parameters nxrow does not matter; from 2001 to 2500 it must also exceed 10000.
  if (d.lsqrmode == 0 && (d.nespar > 2500 || (d.nespar > 2000 && d.nxrow > 10000)))
    rep.warnings.push_back({"unpredictable_without_lsqr", warning::kNoLsqr});
  if (d.nespar > 1000 && d.nxrow > 1000) rep.warnings.push_back({"large_problem", warning::kLargeProblem});

  // False for the codes -1 and -2 as well as for 0 iterations, which leaves both upgrade figures
  // empty.
  const bool iterates = r.itn_used >= 1;
  rep.vornmode = mode_name(d.vornmode);
  rep.nespar = d.nespar;
  rep.jacruns_before = r.jacruns_before;
  if (r.jacruns_after != r.jacruns_before) rep.jacruns_after = r.jacruns_after;
  if (iterates) {
    // The floor of 3 applies even with one or two agents, where the runs need more than one batch;
    // above that the figure follows the agent count up to the limit.
    rep.upgrade_runs = std::max(3LL, std::min<long long>(kMaxUpgradeRuns, agents));
    rep.upgrade_cycles = d.jacupdate > 0 ? 1 : 0;
  }
  // The codes -1 and -2 stand for a single Jacobian fill and are shown as 1.
  rep.itns_used = r.itn_used == -1 || r.itn_used == -2 ? 1 : r.itn_used;
  rep.itns_specified = r.itn_specified;

  const long long a = agents;
  // The initial run occupies one agent and leaves the others waiting; a nonzero svda reports none
  // idle.
  rep.idle_initial_without = d.svda != 0 ? 0 : a - 1;
  rep.idle_initial_with = 0;
  rep.idle_jacobian = jacobian_idle(r, a);
  // Only agents beyond the upgrade-run limit count as idle; the floor keeps smaller counts from
  // giving a negative figure.
  rep.idle_upgrade = std::max(a - kMaxUpgradeRuns, 0LL);
  return rep;
}

void write_report(const Report& rep, std::ostream& out) {
  out << " Estimated cost without mx starter file = $" << rep.cost_without_text << '\n';
  out << " Estimated cost with mx starter file    = $" << rep.cost_with_text << '\n';
  for (const ReportWarning& w : rep.warnings) {
    // Each warning brings its own empty line in front, so a report without warnings has no gap
    // left over.
    out << '\n';
    for (std::string_view line : w.lines) out << line << '\n';
  }

  auto figure = [](const std::optional<long long>& v) { return v ? format_int(*v) : std::string("na"); };
  out << "\n Some specifications:-\n";
  report_line(out, "   VORN mode of operation", rep.vornmode);
  report_line(out, "   Number of adjustable parameters", format_int(rep.nespar));
  report_line(out, "   Jacobian runs per itn before switch to higher order derivs", format_int(rep.jacruns_before));
  report_line(out, "   Jacobian runs per itn after  switch to higher order derivs", figure(rep.jacruns_after));
  report_line(out, "   Parameter upgrade testing runs per iteration", figure(rep.upgrade_runs));
  report_line(out, "   Number of upgrade testing cycles per iteration", figure(rep.upgrade_cycles));
  report_line(out, "   Number of iterations used for cost estimation", format_int(rep.itns_used));
  report_line(out, "   Number of iterations specified in VORN control file", format_int(rep.itns_specified));

  out << "\n Possible idle agents per iteration (in units of model runs):-\n";
  report_line(out, "   Initial model run (if not using mx starter file)", format_int(rep.idle_initial_without));
  report_line(out, "   Initial model run (if using mx starter file)", format_int(rep.idle_initial_with));
  report_line(out, "   Fill Jacobian matrix before switch to higher order derivs", format_int(rep.idle_jacobian.before));
  report_line(out, "   Fill Jacobian matrix after  switch to higher order derivs", figure(rep.idle_jacobian.after));
  report_line(out, "   Parameter upgrade testing", format_int(rep.idle_upgrade));
}

void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out) {
  write_report(make_report(r, d, agents), out);
}

}  // namespace vcost
