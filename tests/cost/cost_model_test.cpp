/*
 * Checks estimate_cost against fixed figures. Each row gives parameter groups, run settings and
 * cost inputs; the test builds a store from the first two with store_for, passes it to
 * estimate_cost with the inputs and compares the result field by field. The expected costs are
 * counted in units, one run time of one process, and then multiplied by run time and rate. A batch
 * occupies the full width W, which is the agents plus one, so four agents give W = 5. A second,
 * smaller table checks the iteration count that estimate_cost writes back into the store.
 */
#include "cost/cost_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cost/cost_store_fixture.h"

namespace vcost {
namespace {

using testing_store::Group;
using testing_store::Pareto;
using testing_store::RunSettings;
using testing_store::store_for;

// Rows use designated initializers, which must follow the member order below; a row may leave out
// a member that has a default, but not reorder them.
struct CostCase {
  const char* name;
  std::vector<Group> groups;
  // Left out, this keeps the fixture's defaults, with which the rows expect three iterations, all
  // before the switch, and no stop limit.
  RunSettings run{};
  // Run time, agents, rate and iteration override, in that order. With -9999 no override takes
  // effect: noptmax 20 then costs eight iterations, while an override of 12 costs twelve. A run
  // time of 10 at rate 1 makes a cost ten times its units, so 35 units read 350.
  CostInputs in{10.0, 4, 1.0, -9999};
  // Expected: jacruns before and after, jacbatch before and after,
  // itn_specified, itn_used, cost_without, cost_with, stop_limited.
  CostResult want;
};

// Holds no state of its own. Each instantiation below needs its own prefix, because they all feed
// this one suite.
class CostModelTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(CostModelTest, Figures) {
  const CostCase& c = GetParam();
  // Not const, because estimate_cost changes the store's noptmax. Building a new store for each
  // row keeps that change from reaching the next one.
  VornData d = store_for(c.groups, c.run);
  const CostResult r = estimate_cost(d, c.in);
  EXPECT_EQ(r.jacruns_before, c.want.jacruns_before);
  EXPECT_EQ(r.jacruns_after, c.want.jacruns_after);
  EXPECT_EQ(r.jacbatch_before, c.want.jacbatch_before);
  EXPECT_EQ(r.jacbatch_after, c.want.jacbatch_after);
  // The count before the cap and the override, where itn_used is the one costed: 20 against 8 for
  // noptmax 20. For a negative noptmax, itn_used keeps the negative value, while itn_specified is
  // 1, or the schedule's length in Pareto mode.
  EXPECT_EQ(r.itn_specified, c.want.itn_specified);
  EXPECT_EQ(r.itn_used, c.want.itn_used);
  // Allows a few units in the last place, which the surcharge needs since 0.01 has no exact binary
  // form. The tolerance grows with the value, so it suits the very large figures as well.
  EXPECT_DOUBLE_EQ(r.cost_without, c.want.cost_without);
  EXPECT_DOUBLE_EQ(r.cost_with, c.want.cost_with);
  // A limit that is set but not reached must leave this false, as with 100 hours in
  // hard_limit_not_reached.
  EXPECT_EQ(r.stop_limited, c.want.stop_limited);
}

// Groups are {forcen code, adjustable parameters, fixed or tied parameters}.
const std::vector<Group> kOneSwitch{{1, 1, 0}};
// The batch count changes at the switch, so the cost shows on which side an iteration was counted:
// at W = 5 one iteration costs 5 + 5 = 10 units before the switch and 10 + 5 = 15 after it.
const std::vector<Group> kThreeSwitch{{1, 3, 0}};  // 3 runs before, 6 after: 1 and 2 batches of 4

// The schedule's length is (first - 2) x third + second + fourth, here (5 - 2) x 2 + 4 + 3 = 13.
const Pareto kSchedule13{5, 4, 2, 3};
// About 2^62 iterations.
const Pareto kHugeSchedule{2147483647, 0, 2147483647, 0};

// For noptmax 20, three iterations before the switch and five after fill J = 5 x (3 x 1 + 5 x 2) =
// 65 units and upgrade testing adds 8 x 5 = 40, so cost_with is 105 x 10 = 1050. The initial run
// adds W = 5 units to cost_without alone, giving 1100. An override replaces the cap of eight but
// not noptmax: 12 is used as given, 30 falls to 20. With a negative noptmax one fill is costed: 9
// runs on 4 agents need 3 batches, 15 units.
INSTANTIATE_TEST_SUITE_P(Iterations, CostModelTest,
                         ::testing::Values(
                             // W = 5, S = 3, I = 3: J = 15, upgrade 15.
                             CostCase{.name = "one_switch_parameter_four_agents",
                                      .groups = kOneSwitch,
                                      .want = {1, 2, 1, 1, 3, 3, 350.0, 300.0}},
                             // W = 2: J = 6, three upgrade runs on one agent charge 6 per iteration.
                             CostCase{.name = "one_switch_parameter_one_agent",
                                      .groups = kOneSwitch,
                                      .in = {10.0, 1, 1.0, -9999},
                                      .want = {1, 2, 1, 2, 3, 3, 260.0, 240.0}},
                             // I = 8 of 20: 3 before the switch, 5 after.
                             CostCase{.name = "noptmax_20_costs_eight",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 20},
                                      .want = {3, 6, 1, 2, 20, 8, 1100.0, 1050.0}},
                             CostCase{.name = "override_12_above_the_cap",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 20},
                                      .in = {10.0, 4, 1.0, 12},
                                      .want = {3, 6, 1, 2, 20, 12, 1700.0, 1650.0}},
                             CostCase{.name = "override_30_limited_by_noptmax",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 20},
                                      .in = {10.0, 4, 1.0, 30},
                                      .want = {3, 6, 1, 2, 20, 20, 2900.0, 2850.0}},
                             // Only the initial model run is left.
                             CostCase{.name = "override_0",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 20},
                                      .in = {10.0, 4, 1.0, 0},
                                      .want = {3, 6, 1, 2, 20, 0, 50.0, 0.0}},
                             // S = 5: 5 iterations before, 3 after (J = 5 x (5 + 6)).
                             CostCase{.name = "noptswitch_6_moves_the_switch",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 10,
                                              .noptswitch = 6},
                                      .want = {3, 6, 1, 2, 10, 8, 1000.0, 950.0}},
                             // One fill of 3 batches and the initial run.
                             CostCase{.name = "noptmax_minus_1_jacobian_only",
                                      .groups = {{1, 9, 0}},
                                      .run = {.noptmax = -1},
                                      .want = {9, 18, 3, 5, 1, -1, 200.0, 150.0}},
                             // JACUPDATE and an override change nothing without iterations.
                             CostCase{.name = "noptmax_minus_2_jacobian_only",
                                      .groups = {{1, 9, 0}},
                                      .run = {.noptmax = -2,
                                              .jacupdate = 1},
                                      .in = {10.0, 4, 1.0, 5},
                                      .want = {9, 18, 3, 5, 1, -2, 200.0, 150.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the schedule sets the iterations, not noptmax 30, and the cap of eight does not apply: 13
// iterations of 5 + 5 units make 130 units, or 1300. An override may shorten the schedule, so 5
// costs 500, but not lengthen it, so 20 still costs 13 iterations. A negative noptmax still means
// one fill, a single batch costing 50, although itn_specified reports 13. A schedule of negative
// length is held at 0 in both iteration fields, leaving only the initial run in cost_without.
INSTANTIATE_TEST_SUITE_P(Pareto, CostModelTest,
                         ::testing::Values(
                             // P = 3 x 2 + 4 + 3 = 13, all before the switch although the groups switch.
                             CostCase{.name = "schedule_of_13",
                                      .groups = kThreeSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kSchedule13},
                                      .want = {3, 6, 1, 2, 13, 13, 1350.0, 1300.0}},
                             CostCase{.name = "smaller_override",
                                      .groups = kThreeSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kSchedule13},
                                      .in = {10.0, 4, 1.0, 5},
                                      .want = {3, 6, 1, 2, 13, 5, 550.0, 500.0}},
                             CostCase{.name = "larger_override_ignored",
                                      .groups = kThreeSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kSchedule13},
                                      .in = {10.0, 4, 1.0, 20},
                                      .want = {3, 6, 1, 2, 13, 13, 1350.0, 1300.0}},
                             CostCase{.name = "jacobian_only_reports_the_schedule",
                                      .groups = kThreeSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = -1,
                                              .pareto = kSchedule13},
                                      .want = {3, 6, 1, 2, 13, -1, 100.0, 50.0}},
                             // (1 - 2) x 3 + 0 + 1 = -2 iterations cannot be run: costed as none.
                             CostCase{.name = "negative_schedule_costs_no_iterations",
                                      .groups = kThreeSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = {1, 0, 3, 1}},
                                      .want = {3, 6, 1, 2, 0, 0, 50.0, 0.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 13 runs before the switch are 2 x 2 for code 3, 1 for code 4 and 4 each for codes 5 and 7;
// after it code 4 takes 4 as well, giving 16. Five agents make W = 6, so 13 runs need 3 batches,
// 18 units, and 24 with the initial run. In all_fixed zero runs must give zero batches, not one;
// three iterations of upgrade testing leave 3 x 5 = 15 units.
INSTANTIATE_TEST_SUITE_P(RunsPerParameter, CostModelTest,
                         ::testing::Values(
                             // always_3 x2, switch_5, always_5, an unknown code (as always_5), and a
                             // group of fixed and tied parameters that adds nothing.
                             CostCase{.name = "every_forcen_code",
                                      .groups = {{3, 2, 0}, {4, 1, 0}, {5, 1, 0}, {7, 1, 0}, {1, 0, 3}},
                                      .run = {.noptmax = -1},
                                      .in = {1.0, 5, 1.0, -9999},
                                      .want = {13, 16, 3, 4, 1, -1, 24.0, 18.0}},
                             // No adjustable parameter: no batches, only upgrade testing.
                             CostCase{.name = "all_fixed",
                                      .groups = {{1, 0, 3}},
                                      .in = {1.0, 4, 1.0, -9999},
                                      .want = {0, 0, 0, 0, 3, 3, 20.0, 15.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Code 2 takes one run per parameter on both sides of the switch. At W = 1001, 4001 parameters
// need 5 batches, so two iterations cost 2 x (5 + 1) x 1001 = 12012 units, and 13013 with the
// initial run. The surcharge, 20.02 units, counts only the parameters above 4000 and goes onto
// both costs. At exactly 4000 it is zero and 2 x (4 + 1) x 1001 = 10010 stands. The last row has
// 10000 parameters, so the count alone must not bring the surcharge in.
INSTANTIATE_TEST_SUITE_P(Regularisation, CostModelTest,
                         ::testing::Values(
                             // 13013 and 12012 units plus 0.01 x 1001 x 1 x 2.
                             CostCase{.name = "above_4000_parameters",
                                      .groups = {{2, 4001, 0}},
                                      .run = {.vornmode = VornMode::regularisation,
                                              .noptmax = 2},
                                      .in = {1.0, 1000, 1.0, -9999},
                                      .want = {4001, 4001, 5, 5, 2, 2, 13033.02, 12032.02}},
                             CostCase{.name = "at_4000_parameters",
                                      .groups = {{2, 4000, 0}},
                                      .run = {.vornmode = VornMode::regularisation,
                                              .noptmax = 2},
                                      .in = {1.0, 1000, 1.0, -9999},
                                      .want = {4000, 4000, 4, 4, 2, 2, 11011.0, 10010.0}},
                             CostCase{.name = "estimation_mode_has_no_surcharge",
                                      .groups = {{2, 10000, 0}},
                                      .run = {.noptmax = 2},
                                      .in = {1.0, 1000, 1.0, -9999},
                                      .want = {10000, 10000, 10, 10, 2, 2, 23023.0, 22022.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A softhard of 1 is the hard limit and 0 the soft one, which lets the iteration that passes it
// finish. In hard_limit_caps the uncapped 875 and 750 both become 3 x 5 x 25 = 375. In
// soft_limit_passed_after_the_switch the initial run takes 1 run time; an iteration takes its
// batches, one for upgrade testing and one for JACUPDATE, so 3 before the switch and 4 after. That
// gives 1 + 3 x 3 + 4 = 14. The 13 run times of soft_cap_between_the_costs are 1 + 2 x (5 + 1).
INSTANTIATE_TEST_SUITE_P(StopHours, CostModelTest,
                         ::testing::Values(
                             // trunc(60 / 25) + 1 = 3 run times of width 5.
                             CostCase{.name = "hard_limit_caps",
                                      .groups = kOneSwitch,
                                      .run = {.stophours = 1.0,
                                              .softhard = 1},
                                      .in = {25.0, 4, 1.0, -9999},
                                      .want = {1, 2, 1, 1, 3, 3, 375.0, 375.0, true}},
                             CostCase{.name = "hard_limit_not_reached",
                                      .groups = kOneSwitch,
                                      .run = {.stophours = 100.0,
                                              .softhard = 1},
                                      .want = {1, 2, 1, 1, 3, 3, 350.0, 300.0}},
                             // Elapsed run times 4, 7, 10, then 14 > 12 in the first after-switch
                             // iteration: the cap is 140 minutes at width 5 (uncapped 1500 / 1450).
                             CostCase{.name = "soft_limit_passed_after_the_switch",
                                      .groups = kThreeSwitch,
                                      .run = {.noptmax = 8,
                                              .jacupdate = 1,
                                              .stophours = 2.0,
                                              .softhard = 0},
                                      .want = {3, 6, 1, 2, 8, 8, 700.0, 700.0, true}},
                             // Surcharge 500.5 puts the costs at 13513.5 and 12512.5; the whole run
                             // (13 run times of width 1001) fits the limit, and that cap lies
                             // between them, so the cheaper cost is raised to it.
                             CostCase{.name = "soft_cap_between_the_costs",
                                      .groups = {{2, 4025, 0}},
                                      .run = {.vornmode = VornMode::regularisation,
                                              .noptmax = 2,
                                              .stophours = 1.0,
                                              .softhard = 0},
                                      .in = {1.0, 1000, 1.0, -9999},
                                      .want = {4025, 4025, 5, 5, 2, 2, 13013.0, 13013.0, true}},
                             // One fill is simulated whole, whatever the limit: the cap equals the
                             // cost without a starter file and so never lowers it.
                             CostCase{.name = "soft_limit_jacobian_only",
                                      .groups = {{1, 9, 0}},
                                      .run = {.noptmax = -1,
                                              .stophours = 0.25,
                                              .softhard = 0},
                                      .want = {9, 18, 3, 5, 1, -1, 200.0, 150.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// In largest_agent_pool the agents plus one no longer fit a 32-bit int; three fills and three
// upgrade tests make 6 x 2^31 = 12884901888. The run time 2^-30 is exact in binary, so the hard
// cap is exactly (60 x 2^30 + 1) x 2 = 128849018882 units. The soft cap is 7 x 2 x 10 = 140, and
// finding it must stop at the third iteration, as stepping through about 2^62 would never finish
// in practice. With a zero rate, infinity times zero would give NaN, so the expected 0 cannot come
// from a plain product.
INSTANTIATE_TEST_SUITE_P(WideArithmetic, CostModelTest,
                         ::testing::Values(
                             // W = 2^31: 6 and 7 batches of the full width.
                             CostCase{.name = "largest_agent_pool",
                                      .groups = kOneSwitch,
                                      .in = {1.0, 2147483647, 1.0, -9999},
                                      .want = {1, 2, 1, 1, 3, 3, 15032385536.0, 12884901888.0}},
                             // A Pareto schedule of about 2^62 iterations (about 2^65 units) and a
                             // run time of 2^-30 minutes: 60 x 2^30 + 1 whole run times fit the hour.
                             CostCase{.name = "hard_cap_beyond_64_bits",
                                      .groups = kOneSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kHugeSchedule,
                                              .stophours = 1.0,
                                              .softhard = 1},
                                      .in = {0x1p-30, 1, 1.0, -9999},
                                      .want = {1, 2, 1, 2, 4611686009837453315LL, 4611686009837453315LL,
                                               128849018882.0 * 0x1p-30, 128849018882.0 * 0x1p-30, true}},
                             CostCase{.name = "uncapped_figure_beyond_64_bits",
                                      .groups = kOneSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kHugeSchedule},
                                      .in = {0x1p-30, 1, 1.0, -9999},
                                      .want = {1, 2, 1, 2, 4611686009837453315LL, 4611686009837453315LL,
                                               46116860098174533154.0 * 0x1p-30, 46116860098174533152.0 * 0x1p-30}},
                             // Elapsed 3, 5, 7 run times of 10 minutes: the hour passes in the third.
                             CostCase{.name = "soft_cap_of_a_huge_schedule",
                                      .groups = kOneSwitch,
                                      .run = {.vornmode = VornMode::pareto,
                                              .noptmax = 30,
                                              .pareto = kHugeSchedule,
                                              .stophours = 1.0,
                                              .softhard = 0},
                                      .in = {10.0, 1, 1.0, -9999},
                                      .want = {1, 2, 1, 2, 4611686009837453315LL, 4611686009837453315LL, 140.0, 140.0,
                                               true}},
                             // 35 x 1e308 overflows; a zero rate still costs nothing.
                             CostCase{.name = "zero_rate_with_huge_run_time",
                                      .groups = kOneSwitch,
                                      .in = {1.0e308, 4, 0.0, -9999},
                                      .want = {1, 2, 1, 1, 3, 3, 0.0, 0.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteBackCase {
  const char* name;
  VornMode vornmode;
  int noptmax;
  // The schedule's other two fields keep their defaults, so the totals expected below are (inc -
  // 2) x gen.
  int pareto_inc, pareto_gen;
  // What noptmax in the store must hold after the call.
  int written;
};

class NoptmaxWriteBackTest : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(NoptmaxWriteBackTest, HoldsTheIterationsUsed) {
  const WriteBackCase& c = GetParam();
  VornData d = store_for(kOneSwitch, {.vornmode = c.vornmode,
                                      .noptmax = c.noptmax,
                                      .pareto = {.inc = c.pareto_inc, .gen = c.pareto_gen}});
  // The result is dropped on purpose: this test looks only at the change made to the store.
  estimate_cost(d, CostInputs{10.0, 4, 1.0, -9999});
  // The store's noptmax is compared with an int, while the iteration count can need 64 bits, so a
  // larger count has to be held at INT_MAX instead of wrapping.
  EXPECT_EQ(d.noptmax, c.written);
}

// An estimation run with noptmax 20 is written back as 8. The negative value -2 stays, so the
// store still asks for a Jacobian only. For the Pareto run, (5 - 2) x 2 = 6 replaces noptmax 30.
INSTANTIATE_TEST_SUITE_P(Store, NoptmaxWriteBackTest,
                         ::testing::Values(WriteBackCase{"capped_at_eight", VornMode::estimation, 20, 0, 0, 8},
                                           WriteBackCase{"jacobian_only_kept", VornMode::estimation, -2, 0, 0, -2},
                                           WriteBackCase{"pareto_total", VornMode::pareto, 30, 5, 2, 6},
                                           WriteBackCase{"beyond_32_bits_held_at_the_largest_int", VornMode::pareto, 30, 2147483647,
                                                         2147483647, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vcost
