/*
 * Prints the cost report directly from the estimate, working out the derived figures on the way.
 * Amounts go through format_money, which handles exact halves itself and leaves other values to
 * std::to_chars, and the labelled figures go through report_line, which aligns their colons. The
 * agent count passed in must be the one the estimate used, since the idle figures combine it with
 * the estimate's batch counts.
 */
#include "driver/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/numbers.h"

namespace vcost {

namespace {

constexpr std::size_t kMoneyWidth = 12;
constexpr std::size_t kLabelWidth = 62;  // ": " stands in columns 63 and 64
// Caps the upgrade runs shown and marks the agent count above which agents are idle during upgrade
// testing.
constexpr long long kMaxUpgradeRuns = 7LL * VornData::def_numlam;

std::string money_overflow() { return std::string(kMoneyWidth, '*'); }

// A value that lies exactly halfway between two hundredths is an odd number
// of eighths; std::to_chars would round it to even, money rounds it away from
// zero. Returns false when `value` is not such a half. Takes values below
// 1e10 in magnitude.
bool format_half_cent(double value, std::string& text) {
  const double eighths = value * 8.0;  // exact: a power-of-two scaling
  // Whole amounts and quarters are even counts of eighths and are turned away here: 2.5 is 20
  // eighths, while 2.625 is 21 and goes on.
  if (std::trunc(eighths) != eighths || std::fmod(eighths, 2.0) == 0.0) return false;
  const long long j = static_cast<long long>(std::fabs(eighths));
  // For 2.625, j = 21 and (525 + 1) / 2 = 263 cents, printed as 2.63.
  const long long cents = (25 * j + 1) / 2;  // 12.5 j rounded up
  std::array<char, 32> buf{};
  char* p = buf.data();
  char* const end = buf.data() + buf.size();
  if (value < 0) *p++ = '-';
  // Below 1e10 the whole part has at most ten digits, so the buffer has ample room for sign, point
  // and decimals.
  p = std::to_chars(p, end, cents / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + cents % 100 / 10);
  *p++ = static_cast<char>('0' + cents % 10);
  text.assign(buf.data(), p);
  return true;
}

void report_line(std::ostream& out, std::string_view label, std::string_view value) {
  // Without the min, a label wider than the column would make the unsigned difference wrap to a
  // huge padding length.
  out << label << std::string(kLabelWidth - std::min(label.size(), kLabelWidth), ' ') << ": " << value << '\n';
}

std::string_view mode_name(int vornmode) {
  switch (vornmode) {
    case 1:
      return "estimation";
    case 3:
      return "regularization";
    case 4:
      return "pareto";
    // An unknown mode leaves the value blank in the report instead of stopping it.
    default:
      return "";
  }
}

}  // namespace

std::string format_money(double value) {
  // Anything of ten digits before the point is too wide; this also catches
  // infinities and NaN.
  if (!(std::fabs(value) < 1.0e10)) return money_overflow();
  std::string text;
  // Only a tie needs its own path; to_chars already rounds any other value to the nearest
  // hundredth.
  if (!format_half_cent(value, text)) {
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    text.assign(buf.data(), res.ptr);
  }
  // Catches what the magnitude check lets through, such as 1000000000.00 with 13 characters, or
  // 999999999.996, which reaches that width only by rounding up.
  if (text.size() > kMoneyWidth) return money_overflow();
  return text;
}

void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out) {
  out << " Estimated cost without mx starter file = $" << format_money(r.cost_without) << '\n';
  out << " Estimated cost with mx starter file    = $" << format_money(r.cost_with) << '\n';

  if (r.stop_limited) {
    out << '\n';
    // Follows the same test by which estimate_cost picks the hard or the soft cap, so the warning
    // names the limit that was applied.
    if (d.softhard == 1) {
      out << " Warning: estimated costs are limited by HARDSTOPHOURS setting in VRN file.\n";
    } else {
      out << " Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file.\n";
    }
  }

  // With 2400 parameters the warning needs nxrow above 10000; with 2501 it appears whatever nxrow
  // is.
  if (d.lsqrmode == 0 && (d.nespar > 2500 || (d.nespar > 2000 && d.nxrow > 10000))) {
    out << "\n"
           " Warning: the manager's run time (and hence the total cost) is unpredictable \n"
           " as a large number of parameters is being estimated, but LSQR is not being \n"
           " used as the solution mechanism.\n";
  }
  // Independent of the LSQR warning, so both can be printed in one report.
  if (d.nespar > 1000 && d.nxrow > 1000) {
    out << "\n"
           " Warning: because of the large inverse problem dimensions, consider using \n"
           " vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager.\n";
  }

  const std::string na = "na";
  // When the switch changes no run count, both "after" lines print "na" instead of repeating the
  // "before" figures.
  const bool after_differs = r.jacruns_after != r.jacruns_before;
  const bool iterates = r.itn_used >= 1;
  // Never below 3, even for one agent; the value is printed only if at least one iteration is
  // costed.
  const long long upgrade_runs = std::max(3LL, std::min<long long>(kMaxUpgradeRuns, agents));
  // A single Jacobian fill arrives as -1 or -2 and is shown as one iteration; 0 stays 0.
  const long long shown_itns = r.itn_used == -1 || r.itn_used == -2 ? 1 : r.itn_used;

  out << "\n Some specifications:-\n";
  report_line(out, "   VORN mode of operation", mode_name(d.vornmode));
  report_line(out, "   Number of adjustable parameters", writint(d.nespar));
  report_line(out, "   Jacobian runs per itn before switch to higher order derivs", writint(r.jacruns_before));
  report_line(out, "   Jacobian runs per itn after  switch to higher order derivs",
              after_differs ? writint(r.jacruns_after) : na);
  report_line(out, "   Parameter upgrade testing runs per iteration", iterates ? writint(upgrade_runs) : na);
  report_line(out, "   Number of upgrade testing cycles per iteration",
              iterates ? writint(d.jacupdate > 0 ? 1 : 0) : na);
  report_line(out, "   Number of iterations used for cost estimation", writint(shown_itns));
  // Has to come from the result, because estimate_cost overwrites d.noptmax with the number of
  // iterations used.
  report_line(out, "   Number of iterations specified in VORN control file", writint(r.itn_specified));

  const long long a = agents;
  out << "\n Possible idle agents per iteration (in units of model runs):-\n";
  // One agent does the initial run and a - 1 wait, unless svda is set, which gives 0.
  report_line(out, "   Initial model run (if not using mx starter file)", writint(d.svda != 0 ? 0 : a - 1));
  report_line(out, "   Initial model run (if using mx starter file)", writint(0));
  // For example, 9 runs on 4 agents need 3 batches, and 3 * 4 - 9 leaves 3 idle places.
  report_line(out, "   Fill Jacobian matrix before switch to higher order derivs",
              writint(r.jacbatch_before * a - r.jacruns_before));
  report_line(out, "   Fill Jacobian matrix after  switch to higher order derivs",
              after_differs ? writint(r.jacbatch_after * a - r.jacruns_after) : na);
  // Agents up to the limit count as busy, so the difference is held at zero for smaller counts.
  report_line(out, "   Parameter upgrade testing", writint(std::max(a - kMaxUpgradeRuns, 0LL)));
}

}  // namespace vcost
