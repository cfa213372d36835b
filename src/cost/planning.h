// The planning table: the estimate for other numbers of agents, from one
// basis, with the cheapest, the fastest and the smallest nearly-fastest pool
// marked.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cost/cost_model.h"
#include "cost/report.h"

namespace vcost {

// How much slower than the fastest row a pool may be to count as nearly
// fastest: within 10 % of its elapsed time.
inline constexpr double kNearFastest = 1.10;

struct PlanRow {
  int agents = 0;
  double cost_without = 0;
  double cost_with = 0;
  double elapsed_without = 0;  // minutes
  double elapsed_with = 0;
  bool elapsed_limited = false;  // a stop-hour limit capped the times
  JacobianIdle idle;             // as the report shows them for this many agents
  bool cheapest = false;         // lowest cost without an mx starter file
  bool fastest = false;          // shortest elapsed time without an mx starter file
  bool near_fastest = false;     // the fewest agents within 10 % of the fastest time
};

// A row's figures as the planning table prints them, without the padding of
// its columns: the agents and idle agents as whole numbers, "na" for the idle
// agents after the switch where the run counts do not change with it, the
// costs and elapsed times in the money format, and the row's marks as words
// ("cheapest", "fastest", "fewest agents within 10% of fastest", joined by
// ", "; empty for an unmarked row).
struct PlanRowText {
  std::string agents;
  std::string cost_without;
  std::string cost_with;
  std::string elapsed_without;
  std::string elapsed_with;
  std::string idle_before;
  std::string idle_after;
  std::string marks;
  friend bool operator==(const PlanRowText&, const PlanRowText&) = default;
};
PlanRowText plan_row_text(const PlanRow& row);

// One row per count of `counts` (increasing, each once), at `runtime` and
// `rate`. Ties go to the fewer agents. Work per row does not grow with the
// number of parameters.
std::vector<PlanRow> plan_agents(const CostBasis& b, double runtime, double rate, std::span<const int> counts);

}  // namespace vcost
