// Elapsed times of the estimate and the planning table built from them.
#include "cost/planning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cost/cost_store_fixture.h"
#include "cost/report.h"

namespace vcost {
namespace {

using testing_store::Group;
using testing_store::RunSettings;
using testing_store::store_for;

struct ElapsedCase {
  const char* name;
  std::vector<Group> groups;
  RunSettings run{};
  CostInputs in{10.0, 4, 1.0, -9999};
  double without = 0;  // minutes
  double with = 0;
  bool limited = false;
  friend void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }
};

class ElapsedTest : public ::testing::TestWithParam<ElapsedCase> {};

// The same times at the case's rate and at a rate of zero, where the costs are nothing.
TEST_P(ElapsedTest, BatchesTimesRunTimeWhateverTheRate) {
  const ElapsedCase& c = GetParam();
  for (const double rate : {c.in.rate, 0.0}) {
    VornData d = store_for(c.groups, c.run);
    const CostResult r = estimate_for_agents(cost_basis(d, c.in.itn_override), c.in.runtime, c.in.agents, rate);
    EXPECT_DOUBLE_EQ(r.elapsed_without, c.without) << "rate " << rate;
    EXPECT_DOUBLE_EQ(r.elapsed_with, c.with) << "rate " << rate;
    EXPECT_EQ(r.elapsed_limited, c.limited) << "rate " << rate;
    if (rate == 0.0) {
      EXPECT_EQ(r.cost_without, 0.0);
      EXPECT_EQ(r.cost_with, 0.0);
    }
  }
}

const std::vector<Group> kOneSwitch{{1, 1, 0}};

INSTANTIATE_TEST_SUITE_P(
    Planning, ElapsedTest,
    ::testing::Values(
        // 35 and 30 units of width 5: 7 and 6 batches.
        ElapsedCase{.name = "four_agents", .groups = kOneSwitch, .without = 70.0, .with = 60.0},
        // 26 and 24 units of width 2: three upgrade runs on one agent are three batches.
        ElapsedCase{.name = "one_agent", .groups = kOneSwitch, .in = {10.0, 1, 1.0, -9999}, .without = 130.0,
                    .with = 120.0},
        // 30 and 27 units of width 3: two upgrade batches on two agents.
        ElapsedCase{.name = "two_agents", .groups = kOneSwitch, .in = {10.0, 2, 1.0, -9999}, .without = 100.0,
                    .with = 90.0},
        // One fill of 3 batches, plus the initial run.
        ElapsedCase{.name = "jacobian_only", .groups = {{1, 9, 0}}, .run = {.noptmax = -1}, .without = 40.0,
                    .with = 30.0},
        // 13 and 12 batches of one minute, plus (4001 - 4000) / 100 minutes in each of 2 iterations.
        ElapsedCase{.name = "large_regularisation_solution_time",
                    .groups = {{2, 4001, 0}},
                    .run = {.vornmode = VornMode::regularisation, .noptmax = 2},
                    .in = {1.0, 1000, 1.0, -9999},
                    .without = 13.02,
                    .with = 12.02},
        // trunc(60 / 25) + 1 = 3 run times; uncapped 175 and 150 minutes.
        ElapsedCase{.name = "hard_stop_caps",
                    .groups = kOneSwitch,
                    .run = {.stophours = 1.0, .softhard = 1},
                    .in = {25.0, 4, 1.0, -9999},
                    .without = 75.0,
                    .with = 75.0,
                    .limited = true},
        // Elapsed run times 4, 7, 10, then 14 > 12 in the first after-switch iteration.
        ElapsedCase{.name = "soft_stop_caps",
                    .groups = {{1, 3, 0}},
                    .run = {.noptmax = 8, .jacupdate = 1, .stophours = 2.0, .softhard = 0},
                    .without = 140.0,
                    .with = 140.0,
                    .limited = true},
        ElapsedCase{.name = "stop_not_reached",
                    .groups = kOneSwitch,
                    .run = {.stophours = 100.0, .softhard = 1},
                    .without = 70.0,
                    .with = 60.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Row {
  int agents;
  double cost_without, cost_with, elapsed_without, elapsed_with;
  bool cheapest, fastest, near_fastest;
};

void expect_rows(const std::vector<PlanRow>& got, const std::vector<Row>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    const PlanRow& g = got[k];
    const Row& w = want[k];
    EXPECT_EQ(g.agents, w.agents);
    EXPECT_DOUBLE_EQ(g.cost_without, w.cost_without) << w.agents;
    EXPECT_DOUBLE_EQ(g.cost_with, w.cost_with) << w.agents;
    EXPECT_DOUBLE_EQ(g.elapsed_without, w.elapsed_without) << w.agents;
    EXPECT_DOUBLE_EQ(g.elapsed_with, w.elapsed_with) << w.agents;
    EXPECT_EQ(g.cheapest, w.cheapest) << w.agents;
    EXPECT_EQ(g.fastest, w.fastest) << w.agents;
    EXPECT_EQ(g.near_fastest, w.near_fastest) << w.agents;
  }
}

// 90 "always_2" parameters over 8 iterations at one minute and 1 per minute:
// 12, 10 and 9 batches per fill for 8, 9 and 10 agents, so 1 + 8 x (fill + 1)
// batches: 105, 89 and 81. 89 is within 10 % of 81, 105 is not; 9 agents are
// also the cheapest (10 x 89 = 890 against 11 x 81 = 891).
TEST(PlanAgents, MarksCheapestFastestAndFewestNearlyFastest) {
  VornData d = store_for({{2, 90, 0}}, {.noptmax = 8});
  const std::vector<int> counts = {8, 9, 10};
  expect_rows(plan_agents(cost_basis(d, -9999), 1.0, 1.0, counts),
              {{8, 945.0, 936.0, 105.0, 104.0, false, false, false},
               {9, 890.0, 880.0, 89.0, 88.0, true, false, true},
               {10, 891.0, 880.0, 81.0, 80.0, false, true, false}});
}

// Three "switch" parameters over three iterations: 3 and 4 agents both fill
// the Jacobian in one batch (7 batches, 70 minutes); the tie goes to 3.
// At a rate of zero every row costs nothing and the fewest agents are cheapest.
TEST(PlanAgents, TiesGoToTheFewerAgents) {
  VornData d = store_for({{1, 3, 0}}, {});
  const std::vector<int> counts = {1, 2, 3, 4};
  expect_rows(plan_agents(cost_basis(d, -9999), 10.0, 1.0, counts),
              {{1, 380.0, 360.0, 190.0, 180.0, false, false, false},
               {2, 390.0, 360.0, 130.0, 120.0, false, false, false},
               {3, 280.0, 240.0, 70.0, 60.0, true, true, true},
               {4, 350.0, 300.0, 70.0, 60.0, false, false, false}});
  expect_rows(plan_agents(cost_basis(d, -9999), 10.0, 0.0, counts),
              {{1, 0.0, 0.0, 190.0, 180.0, true, false, false},
               {2, 0.0, 0.0, 130.0, 120.0, false, false, false},
               {3, 0.0, 0.0, 70.0, 60.0, false, true, true},
               {4, 0.0, 0.0, 70.0, 60.0, false, false, false}});
}

// Each row is the report of a run with that many agents: its costs and its
// idle agents while filling the Jacobian. 139, 140 and 141 agents straddle
// the 140 parameter-upgrade testing runs.
TEST(PlanAgents, RowsAreTheReportsOfSingleRuns) {
  const std::vector<Group> groups = {{1, 150, 3}, {2, 40, 0}, {3, 7, 1}, {4, 11, 0}, {5, 2, 0}};
  const RunSettings run = {.noptmax = 30, .noptswitch = 6, .jacupdate = 1, .stophours = 40.0, .softhard = 0};
  const std::vector<int> counts = {1, 2, 139, 140, 141};
  VornData d = store_for(groups, run);
  const std::vector<PlanRow> rows = plan_agents(cost_basis(d, -9999), 7.5, 0.25, counts);
  ASSERT_EQ(rows.size(), counts.size());
  bool some_capped = false;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    VornData single = store_for(groups, run);
    const CostInputs in{7.5, counts[k], 0.25, -9999};
    const Report rep = make_report(estimate_cost(single, in), single, counts[k]);
    EXPECT_EQ(rows[k].cost_without, rep.cost_without) << counts[k];
    EXPECT_EQ(rows[k].cost_with, rep.cost_with) << counts[k];
    EXPECT_EQ(rows[k].idle.before, rep.idle_jacobian.before) << counts[k];
    EXPECT_EQ(rows[k].idle.after, rep.idle_jacobian.after) << counts[k];
    // The times are the costs over the charged width and the rate.
    EXPECT_DOUBLE_EQ(rows[k].elapsed_without * (counts[k] + 1) * 0.25, rows[k].cost_without) << counts[k];
    some_capped = some_capped || rows[k].elapsed_limited;
  }
  EXPECT_TRUE(some_capped) << "the stop-hour limit is to cap the small pools";
  EXPECT_FALSE(rows.back().elapsed_limited);
}

struct RowTextCase {
  const char* name;
  PlanRow row;
  PlanRowText want;
};

TEST(PlanRowText, FiguresAndMarksAsTheTablePrintsThem) {
  const RowTextCase cases[] = {
      {"unmarked",
       {.agents = 12, .cost_without = 9035.0, .cost_with = 0.125, .elapsed_without = 1390.0, .elapsed_with = 60.004,
        .idle = {0, 3}},
       {"12", "9035.00", "0.13", "1390.00", "60.00", "0", "3", ""}},
      {"no idle figure after the switch", {.agents = 1, .idle = {2, std::nullopt}},
       {"1", "0.00", "0.00", "0.00", "0.00", "2", "na", ""}},
      {"a cost too wide for the table", {.agents = 3, .cost_without = 1e12, .idle = {0, 0}},
       {"3", "************", "0.00", "0.00", "0.00", "0", "0", ""}},
      {"cheapest", {.agents = 4, .idle = {0, 0}, .cheapest = true},
       {"4", "0.00", "0.00", "0.00", "0.00", "0", "0", "cheapest"}},
      {"fastest and nearly fastest", {.agents = 30, .idle = {0, 0}, .fastest = true, .near_fastest = true},
       {"30", "0.00", "0.00", "0.00", "0.00", "0", "0", "fastest, fewest agents within 10% of fastest"}},
      {"every mark", {.agents = 5, .idle = {0, 0}, .cheapest = true, .fastest = true, .near_fastest = true},
       {"5", "0.00", "0.00", "0.00", "0.00", "0", "0", "cheapest, fastest, fewest agents within 10% of fastest"}},
  };
  for (const RowTextCase& c : cases) EXPECT_EQ(plan_row_text(c.row), c.want) << c.name;
}

TEST(PlanAgents, NoCountsNoRows) {
  VornData d = store_for({{1, 3, 0}}, {});
  EXPECT_TRUE(plan_agents(cost_basis(d, -9999), 10.0, 1.0, {}).empty());
}

}  // namespace
}  // namespace vcost
