/*
 * Tests the money formatter and the text report, comparing both character for character with
 * expected strings. A report case goes from parameter groups and settings to a store, through the
 * estimate, and then with its agent count into the report writer. The cases therefore pin the
 * arithmetic of the cost model as well as the layout. Two suites share that path: one varies
 * modes, stop limits and agent counts, the other varies problem size to switch the warnings on and
 * off. The last test skips the estimate and fills the result by hand, to reach figures beyond 32
 * bits.
 */
#include "cost/report.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cost/cost_store_fixture.h"
#include "cost/cost_model.h"

namespace vcost {
namespace {

using testing_store::Group;
using testing_store::make_store;
using testing_store::Pareto;
using testing_store::RunSettings;
using testing_store::store_for;

// One amount and the exact text expected for it. The cases are built by position, so the order
// name, value, text is part of their meaning.
struct MoneyCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its suite. GoogleTest rejects spaces, hyphens and repeated names
  // when it registers the tests.
  const char* name;
  double value;
  // Owned as a std::string so that a case can take either a literal or kStars.
  std::string text;
};

// Holds no state of its own. It exists so that TEST_P and the instantiation below can refer to the
// same suite name.
class MoneyFormatTest : public ::testing::TestWithParam<MoneyCase> {};

// The sign, the leading zero and the number of asterisks all count, because the comparison is on
// the whole string and not on a parsed number.
TEST_P(MoneyFormatTest, TwoDecimalsOrAsterisks) { EXPECT_EQ(format_money(GetParam().value), GetParam().text); }

// Twelve characters is also the length of the longest amount that still prints, 999999999.99. The
// parentheses matter: with braces the initializer-list constructor would win and give a string of
// two characters, the one with code 12 and an asterisk.
const std::string kStars(12, '*');

INSTANTIATE_TEST_SUITE_P(
    Money, MoneyFormatTest,
    ::testing::Values(MoneyCase{"whole", 350.0, "350.00"}, MoneyCase{"below_one_keeps_its_zero", 0.5, "0.50"},
                      MoneyCase{"zero", 0.0, "0.00"}, MoneyCase{"rounds_down", 12345678.904, "12345678.90"},
                      MoneyCase{"tiny", 0.001, "0.00"},
                      // The nearest doubles to 0.005 and 1.005 lie above and below the half.
                      MoneyCase{"binary_above_half", 0.005, "0.01"}, MoneyCase{"binary_below_half", 1.005, "1.00"},
                      // Exact halves round away from zero, not to even.
                      MoneyCase{"exact_half_up_from_even", 0.125, "0.13"},
                      MoneyCase{"exact_half_up_from_odd", 2.375, "2.38"},
                      MoneyCase{"exact_half_negative", -0.625, "-0.63"},
                      MoneyCase{"widest", 999999999.99, "999999999.99"},
                      MoneyCase{"rounds_up_to_a_thousand_million", 999999999.996, kStars},
                      MoneyCase{"thousand_million", 1.0e9, kStars}, MoneyCase{"huge", 1.0e300, kStars},
                      MoneyCase{"infinite", std::numeric_limits<double>::infinity(), kStars},
                      MoneyCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), kStars}),
    [](const auto& info) { return std::string(info.param.name); });

// A store and command line run through the estimate, then the whole report.
struct ReportCase {
  // The cases name their members with designated initializers, which C++ accepts only in
  // declaration order. Moving a member in this struct breaks the build of each case that sets it
  // out of the new order.
  const char* name;
  // The first number of a group decides the after-switch lines. With code 1, 120 parameters need
  // 120 runs before the switch and 240 after it. With code 2 there is no switch, so the
  // after-switch lines read na. These figures depend on the groups and not on the iterations run:
  // the case with zero iterations still lists 3 and 6 runs.
  std::vector<Group> groups;
  // A stop limit caps both costs to the same amount and adds a warning, HARDSTOPHOURS for softhard
  // 1 and SOFTSTOPHOURS for 0. In the hard case 3 run times of 25 minutes at a width of 5 cost
  // 375, where the uncapped 7 and 6 batches would cost 875 and 750. In the soft case the iteration
  // under way is completed, so 14 run times of 10 minutes are charged, 700, although the two hours
  // hold only 12.
  RunSettings run{};
  // Matters for the large-problem warnings. The default of 100 is small enough that the cases
  // which leave it alone expect no warning. At 2200 parameters without LSQR, 10000 rows bring one
  // warning and 10001 rows bring two, so those two cases hold the boundary from both sides.
  int nxrow = 100;
  // Zero means that LSQR is not in use, which allows the LSQR warning once the problem is large.
  // With 1 that warning stays away even at 4001 parameters, but the other warning can still
  // appear, as it does at 3000 parameters and 5000 rows.
  int lsqrmode = 0;
  // With 1 the report shows no agents idle during the initial run, where 4 agents would otherwise
  // leave 3. The run itself is still charged: the Pareto case has 13 iterations of one fill batch
  // and one upgrade batch, 26 batches or 1300, and 1350 with the initial run. Its 13 iterations
  // come from the Pareto schedule, not from the NOPTMAX of 30.
  int svda = 0;
  // Run time in minutes, agents, rate per minute and iteration override, in that order. With -9999
  // the iteration count follows from the store, while the case that puts 0 there is charged for
  // the initial run alone: one batch of 10 minutes at a width of 5, or 50, and nothing at all with
  // a starter file. The charged width is one more than the number of agents.
  CostInputs in{10.0, 4, 1.0, -9999};
  // The complete report, with its blank lines and the final newline. When there is no upgrade
  // testing, as with NOPTMAX -1 or zero iterations, the two upgrade lines under the specifications
  // read na, but the idle line for upgrade testing reads 0. A change to any label or column in the
  // report therefore has to be made in all these texts and in the two expected texts further down.
  std::string text;
};

// Instantiated twice below, as Runs and as LargeProblems. The two prefixes must differ, since they
// keep the names of the generated tests apart.
class ReportTest : public ::testing::TestWithParam<ReportCase> {};

// Compares the whole text at once, so one failure covers costs, warnings and layout together. If
// only the cost lines differ, look at the estimate first; if a label or a blank line differs, look
// at the report writer.
TEST_P(ReportTest, WholeText) {
  const ReportCase& c = GetParam();
  // A new store for each case, so nothing written to it here can reach another test.
  VornData d = store_for(c.groups, c.run);
  // These three settings have no member in RunSettings, so they are written into the store after
  // it is built. That has to happen before the report is written, because the warnings and the
  // idle figure of the initial run depend on them.
  d.nxrow = c.nxrow;
  d.lsqrmode = c.lsqrmode;
  d.svda = c.svda;
  // The estimate must come before the report, which takes its costs and iteration counts from the
  // result and needs the store as well for the remaining figures.
  const CostResult r = estimate_cost(d, c.in);
  std::ostringstream out;
  // The agent count is passed separately because the idle figures are batches times agents less
  // the runs. With 200 agents, 120 runs fill one batch and leave 200 - 120 = 80 idle, 240 runs
  // take two batches and leave 400 - 240 = 160, and the 140 upgrade runs leave 60.
  write_report(r, d, c.in.agents, out);
  EXPECT_EQ(out.str(), c.text);
}

// The costs can be checked by hand. In typical_run a fill takes 120 / 8 = 15 batches before the
// switch and 30 after it, and upgrade testing takes one batch per iteration. Of the 8 iterations
// used, 3 come before the switch and 5 after: 45 + 150 + 8 = 203 batches, or 204 with the initial
// run. A batch costs 10 minutes x 9 x 0.5 = 45, which gives 9135 and 9180. The report shows 30
// iterations as specified but only 8 as used.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReportTest,
    ::testing::Values(
        // 120 adjustable parameters in switch groups, NOPTMAX 30, 8 agents at 0.5 per minute.
        ReportCase{.name = "typical_run",
                   .groups = {{1, 120, 0}},
                   .run = {.noptmax = 30},
                   .nxrow = 200,
                   .in = {10.0, 8, 0.5, -9999},
                   .text = " Estimated cost without mx starter file = $9180.00\n"
                           " Estimated cost with mx starter file    = $9135.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 120\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 120\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 240\n"
                           "   Parameter upgrade testing runs per iteration               : 8\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 8\n"
                           "   Number of iterations specified in VORN control file        : 30\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 7\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 0\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 0\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        // NOPTMAX -1: no upgrade testing, one iteration shown.
        ReportCase{.name = "jacobian_only",
                   .groups = {{1, 9, 0}},
                   .run = {.noptmax = -1},
                   .in = {10.0, 4, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $200.00\n"
                           " Estimated cost with mx starter file    = $150.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 9\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 9\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 18\n"
                           "   Parameter upgrade testing runs per iteration               : na\n"
                           "   Number of upgrade testing cycles per iteration             : na\n"
                           "   Number of iterations used for cost estimation              : 1\n"
                           "   Number of iterations specified in VORN control file        : 1\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 3\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 3\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        ReportCase{.name = "override_of_zero_iterations",
                   .groups = {{1, 3, 0}},
                   .run = {.noptmax = 20},
                   .in = {10.0, 4, 1.0, 0},
                   .text = " Estimated cost without mx starter file = $50.00\n"
                           " Estimated cost with mx starter file    = $0.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 3\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 3\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 6\n"
                           "   Parameter upgrade testing runs per iteration               : na\n"
                           "   Number of upgrade testing cycles per iteration             : na\n"
                           "   Number of iterations used for cost estimation              : 0\n"
                           "   Number of iterations specified in VORN control file        : 20\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 3\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 1\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        // No switch: both after-switch lines are na; 25 runs on 10 agents leave 5 idle.
        ReportCase{.name = "always_2_groups",
                   .groups = {{2, 25, 0}},
                   .run = {.noptmax = 5},
                   .in = {10.0, 10, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $2310.00\n"
                           " Estimated cost with mx starter file    = $2200.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 25\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 25\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : na\n"
                           "   Parameter upgrade testing runs per iteration               : 10\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 5\n"
                           "   Number of iterations specified in VORN control file        : 5\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 9\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 5\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : na\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        // At most 140 upgrade-testing runs; 60 agents idle meanwhile.
        ReportCase{.name = "two_hundred_agents",
                   .groups = {{1, 120, 0}},
                   .run = {.noptmax = 5},
                   .in = {10.0, 200, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $26130.00\n"
                           " Estimated cost with mx starter file    = $24120.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 120\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 120\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 240\n"
                           "   Parameter upgrade testing runs per iteration               : 140\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 5\n"
                           "   Number of iterations specified in VORN control file        : 5\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 199\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 80\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 160\n"
                           "   Parameter upgrade testing                                  : 60\n"},
        // At least 3 upgrade-testing runs.
        ReportCase{.name = "two_agents",
                   .groups = {{1, 3, 0}},
                   .run = {.noptmax = 5},
                   .in = {10.0, 2, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $690.00\n"
                           " Estimated cost with mx starter file    = $660.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 3\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 3\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 6\n"
                           "   Parameter upgrade testing runs per iteration               : 3\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 5\n"
                           "   Number of iterations specified in VORN control file        : 5\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 1\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 1\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 0\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        ReportCase{.name = "hard_stop_limit",
                   .groups = {{1, 1, 0}},
                   .run = {.noptmax = 3,
                           .stophours = 1.0,
                           .softhard = 1},
                   .in = {25.0, 4, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $375.00\n"
                           " Estimated cost with mx starter file    = $375.00\n"
                           "\n"
                           " Warning: estimated costs are limited by HARDSTOPHOURS setting in VRN file.\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 1\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 1\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 2\n"
                           "   Parameter upgrade testing runs per iteration               : 4\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 3\n"
                           "   Number of iterations specified in VORN control file        : 3\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 3\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 3\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        ReportCase{.name = "soft_stop_limit_with_jacupdate",
                   .groups = {{1, 3, 0}},
                   .run = {.noptmax = 8,
                           .jacupdate = 1,
                           .stophours = 2.0,
                           .softhard = 0},
                   .in = {10.0, 4, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $700.00\n"
                           " Estimated cost with mx starter file    = $700.00\n"
                           "\n"
                           " Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file.\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 3\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 3\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 6\n"
                           "   Parameter upgrade testing runs per iteration               : 4\n"
                           "   Number of upgrade testing cycles per iteration             : 1\n"
                           "   Number of iterations used for cost estimation              : 8\n"
                           "   Number of iterations specified in VORN control file        : 8\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 3\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 1\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        // SVD assist: no agent waits for the initial run.
        ReportCase{.name = "pareto_with_svd_assist",
                   .groups = {{1, 3, 0}},
                   .run = {.vornmode = VornMode::pareto,
                           .noptmax = 30,
                           .pareto = {5, 4, 2, 3}},
                   .svda = 1,
                   .in = {10.0, 4, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $1350.00\n"
                           " Estimated cost with mx starter file    = $1300.00\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : pareto\n"
                           "   Number of adjustable parameters                            : 3\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 3\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 6\n"
                           "   Parameter upgrade testing runs per iteration               : 4\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 13\n"
                           "   Number of iterations specified in VORN control file        : 13\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 0\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 1\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2\n"
                           "   Parameter upgrade testing                                  : 0\n"},
        ReportCase{.name = "regularization_surcharge",
                   .groups = {{2, 4001, 0}},
                   .run = {.vornmode = VornMode::regularisation,
                           .noptmax = 2},
                   .nxrow = 500,
                   .lsqrmode = 1,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $13033.02\n"
                           " Estimated cost with mx starter file    = $12032.02\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : regularization\n"
                           "   Number of adjustable parameters                            : 4001\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 4001\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : na\n"
                           "   Parameter upgrade testing runs per iteration               : 140\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 2\n"
                           "   Number of iterations specified in VORN control file        : 2\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 999\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 999\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : na\n"
                           "   Parameter upgrade testing                                  : 860\n"},
        // Costs of a thousand million or more are asterisks.
        ReportCase{.name = "largest_agent_pool",
                   .groups = {{1, 1, 0}},
                   .run = {.noptmax = 3},
                   .in = {1.0, 2147483647, 1.0, -9999},
                   .text = " Estimated cost without mx starter file = $************\n"
                           " Estimated cost with mx starter file    = $************\n"
                           "\n"
                           " Some specifications:-\n"
                           "   VORN mode of operation                                     : estimation\n"
                           "   Number of adjustable parameters                            : 1\n"
                           "   Jacobian runs per itn before switch to higher order derivs : 1\n"
                           "   Jacobian runs per itn after  switch to higher order derivs : 2\n"
                           "   Parameter upgrade testing runs per iteration               : 140\n"
                           "   Number of upgrade testing cycles per iteration             : 0\n"
                           "   Number of iterations used for cost estimation              : 3\n"
                           "   Number of iterations specified in VORN control file        : 3\n"
                           "\n"
                           " Possible idle agents per iteration (in units of model runs):-\n"
                           "   Initial model run (if not using mx starter file)           : 2147483646\n"
                           "   Initial model run (if using mx starter file)               : 0\n"
                           "   Fill Jacobian matrix before switch to higher order derivs  : 2147483646\n"
                           "   Fill Jacobian matrix after  switch to higher order derivs  : 2147483645\n"
                           "   Parameter upgrade testing                                  : 2147483507\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The space before each newline inside the sentence is part of the expected text, so an editor
// that strips blanks inside strings would break the tests. The warning is expected without LSQR at
// 2600 parameters and 500 rows, and at 2200 parameters and 10001 rows, but not at 1000 parameters
// even with 100000 rows.
const std::string kLsqrWarning =
    " Warning: the manager's run time (and hence the total cost) is unpredictable \n"
    " as a large number of parameters is being estimated, but LSQR is not being \n"
    " used as the solution mechanism.\n"
    "\n";
// Like the LSQR warning, it ends with its own blank line, so the blocks can be joined in any
// number without extra separators. When both apply, the LSQR warning comes first. Size in one
// dimension is not enough: 3000 parameters with 500 rows and 1000 parameters with 100000 rows both
// go without it.
const std::string kMklWarning =
    " Warning: because of the large inverse problem dimensions, consider using \n"
    " vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager.\n"
    "\n";

// The whole report of a large-problem case (always_2 parameters, NOPTMAX 2,
// 1000 agents): the two costs, the warnings, then the figures of
// `parameters` adjustable parameters and `fill_idle` agents idle in a fill.
std::string large_problem_report(const std::string& cost_without, const std::string& cost_with,
                                 const std::string& warnings, int parameters, int fill_idle) {
  // Used for two lines, the adjustable parameters and the runs before the switch. They agree only
  // because always_2 groups need one run per parameter, so the helper does not fit groups with
  // other codes.
  const std::string n = std::to_string(parameters);
  // The costs arrive as text, so the expectation does not depend on the formatter under test. For
  // 2200 to 3000 parameters a fill takes 3 batches on 1000 agents, and two iterations with one
  // upgrade batch each make 8 batches, or 9 with the initial run. At one minute and a width of
  // 1001 that is 8008 and 9009. The idle figures 999 and 860 are fixed here, being 1000 - 1 and
  // 1000 - 140, so another agent count needs another text.
  return " Estimated cost without mx starter file = $" + cost_without + "\n" +
         " Estimated cost with mx starter file    = $" + cost_with + "\n" +
         "\n" + warnings +
         " Some specifications:-\n"
         "   VORN mode of operation                                     : estimation\n"
         "   Number of adjustable parameters                            : " + n + "\n" +
         "   Jacobian runs per itn before switch to higher order derivs : " + n + "\n" +
         "   Jacobian runs per itn after  switch to higher order derivs : na\n"
         "   Parameter upgrade testing runs per iteration               : 140\n"
         "   Number of upgrade testing cycles per iteration             : 0\n"
         "   Number of iterations used for cost estimation              : 2\n"
         "   Number of iterations specified in VORN control file        : 2\n"
         "\n"
         " Possible idle agents per iteration (in units of model runs):-\n"
         "   Initial model run (if not using mx starter file)           : 999\n"
         "   Initial model run (if using mx starter file)               : 0\n"
         "   Fill Jacobian matrix before switch to higher order derivs  : " + std::to_string(fill_idle) + "\n" +
         "   Fill Jacobian matrix after  switch to higher order derivs  : na\n"
         "   Parameter upgrade testing                                  : 860\n";
}

// The large-problem warnings, by adjustable parameters, LSQR and rows.
INSTANTIATE_TEST_SUITE_P(
    LargeProblems, ReportTest,
    ::testing::Values(
        ReportCase{.name = "lsqr_3000_parameters_few_rows",
                   .groups = {{2, 3000, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 500,
                   .lsqrmode = 1,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("9009.00", "8008.00", "", 3000, 0)},
        ReportCase{.name = "lsqr_3000_parameters_5000_rows",
                   .groups = {{2, 3000, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 5000,
                   .lsqrmode = 1,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("9009.00", "8008.00", kMklWarning, 3000, 0)},
        ReportCase{.name = "no_lsqr_2200_parameters_10001_rows",
                   .groups = {{2, 2200, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 10001,
                   .lsqrmode = 0,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("9009.00", "8008.00", kLsqrWarning + kMklWarning, 2200, 800)},
        ReportCase{.name = "no_lsqr_2200_parameters_10000_rows",
                   .groups = {{2, 2200, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 10000,
                   .lsqrmode = 0,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("9009.00", "8008.00", kMklWarning, 2200, 800)},
        ReportCase{.name = "no_lsqr_1000_parameters",
                   .groups = {{2, 1000, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 100000,
                   .lsqrmode = 0,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("5005.00", "4004.00", "", 1000, 0)},
        ReportCase{.name = "no_lsqr_2600_parameters",
                   .groups = {{2, 2600, 0}},
                   .run = {.noptmax = 2},
                   .nxrow = 500,
                   .lsqrmode = 0,
                   .in = {1.0, 1000, 1.0, -9999},
                   .text = large_problem_report("9009.00", "8008.00", kLsqrWarning, 2600, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

// Idle-agent figures whose products pass 32 bits: 4 x 2147483647 and
// 7 x 2147483647 batches' worth of agents.
TEST(ReportWideFigures, IdleAgentsOfHugeJacobians) {
  // A store without groups. A fixture group for each parameter count this large would need arrays
  // of more than a thousand million entries, so the count is set by hand instead.
  VornData d = make_store({});
  // Three quarters of 2 to the power 31, so it still fits an int while four times as many runs do
  // not.
  d.nespar = 1610612736;
  // Few rows, and LSQR on in the next line, keep both large-problem warnings out of the expected
  // text in spite of the huge parameter count.
  d.nxrow = 10;
  d.lsqrmode = 1;
  CostResult r;
  // Four runs for each parameter, 4 x 1610612736, and eight for each in the next line. Both exceed
  // the range of 32 bits, so the run counts must stay 64-bit all the way into the printed lines.
  r.jacruns_before = 6442450944LL;
  r.jacruns_after = 12884901888LL;
  // The run counts divided by 2147483647 agents come to just over 3 and just over 6, which round
  // up to 4 and 7 batches. The values are set to match because no estimate is run here to derive
  // them.
  r.jacbatch_before = 4;
  r.jacbatch_after = 7;
  // Specified and used are equal, so the report shows 5 on both iteration lines and no effect of a
  // reduced count is mixed into this test.
  r.itn_specified = 5;
  r.itn_used = 5;
  // Far too wide for the 12 characters of an amount, so the first cost line must show asterisks
  // while the second still shows a number.
  r.cost_without = 1.0e12;
  // Just under the point where rounding would reach a thousand million: it rounds down to
  // 999999999.99, the widest amount that prints.
  r.cost_with = 999999999.994;
  std::ostringstream out;
  // The largest 32-bit int as agent count. Adding one to it, or multiplying it by the batch count,
  // has to be done in a wider type.
  write_report(r, d, 2147483647, out);
  // The idle figures are small enough for an int although the products behind them are not. Before
  // the switch 4 x 2147483647 = 8589934588, less 6442450944 runs, leaves 2147483644. After it 7 x
  // 2147483647 = 15032385529, less 12884901888 runs, leaves 2147483641. A product cut to 32 bits
  // would give other numbers in these two lines.
  EXPECT_EQ(out.str(),
            " Estimated cost without mx starter file = $************\n"
            " Estimated cost with mx starter file    = $999999999.99\n"
            "\n"
            " Some specifications:-\n"
            "   VORN mode of operation                                     : estimation\n"
            "   Number of adjustable parameters                            : 1610612736\n"
            "   Jacobian runs per itn before switch to higher order derivs : 6442450944\n"
            "   Jacobian runs per itn after  switch to higher order derivs : 12884901888\n"
            "   Parameter upgrade testing runs per iteration               : 140\n"
            "   Number of upgrade testing cycles per iteration             : 0\n"
            "   Number of iterations used for cost estimation              : 5\n"
            "   Number of iterations specified in VORN control file        : 5\n"
            "\n"
            " Possible idle agents per iteration (in units of model runs):-\n"
            "   Initial model run (if not using mx starter file)           : 2147483646\n"
            "   Initial model run (if using mx starter file)               : 0\n"
            "   Fill Jacobian matrix before switch to higher order derivs  : 2147483644\n"
            "   Fill Jacobian matrix after  switch to higher order derivs  : 2147483641\n"
            "   Parameter upgrade testing                                  : 2147483507\n");
}

}  // namespace
}  // namespace vcost
