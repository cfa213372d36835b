/*
 * Estimates every agent count first and then marks rows by comparing them, since no mark can be
 * settled until all rows exist. Formatting takes one finished row at a time and reads the marks
 * set there.
 */
#include "cost/planning.h"

#include <utility>

#include "text/numbers.h"

namespace vcost {

PlanRowText plan_row_text(const PlanRow& row) {
  PlanRowText t;
  t.agents = format_int(row.agents);
  t.cost_without = format_money(row.cost_without);
  t.cost_with = format_money(row.cost_with);
  t.elapsed_without = format_money(row.elapsed_without);
  t.elapsed_with = format_money(row.elapsed_with);
  t.idle_before = format_int(row.idle.before);
  t.idle_after = row.idle.after ? format_int(*row.idle.after) : std::string("na");
  for (const auto& [marked, word] : {std::pair{row.cheapest, "cheapest"}, std::pair{row.fastest, "fastest"},
                                     std::pair{row.near_fastest, "fewest agents within 10% of fastest"}}) {
    // A row can hold all three marks, as the only row of a one-count table does.
    if (!marked) continue;
    if (!t.marks.empty()) t.marks.append(", ");
    t.marks.append(word);
  }
  return t;
}

std::vector<PlanRow> plan_agents(const CostBasis& b, double runtime, double rate, std::span<const int> counts) {
  std::vector<PlanRow> rows;
  rows.reserve(counts.size());
  for (const int n : counts) {
    const CostResult r = estimate_for_agents(b, runtime, n, rate);
    PlanRow row;
    row.agents = n;
    row.cost_without = r.cost_without;
    row.cost_with = r.cost_with;
    row.elapsed_without = r.elapsed_without;
    row.elapsed_with = r.elapsed_with;
    row.elapsed_limited = r.elapsed_limited;
    row.idle = jacobian_idle(r, n);
    rows.push_back(row);
  }
  if (rows.empty()) return rows;

  // The counts increase, so the first row of a tie has the fewest agents.
  PlanRow* cheapest = &rows.front();
  // These pointers into rows stay valid because nothing is appended from here on.
  PlanRow* fastest = &rows.front();
  for (PlanRow& row : rows) {
    if (row.cost_without < cheapest->cost_without) cheapest = &row;
    if (row.elapsed_without < fastest->elapsed_without) fastest = &row;
  }
  cheapest->cheapest = true;
  fastest->fastest = true;
  const double limit = fastest->elapsed_without * kNearFastest;
  // Stops at the first row within the limit: for increasing counts with times 300, 108 and 100
  // minutes the limit is about 110, so the second row is marked, not the third.
  for (PlanRow& row : rows) {
    if (row.elapsed_without <= limit) {
      row.near_fastest = true;
      break;
    }
  }
  return rows;
}

}  // namespace vcost
