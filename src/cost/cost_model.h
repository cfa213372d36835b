// The cost model: model runs per iteration, iterations costed and the money
// cost of the run, from the validated store and the command-line values.
#pragma once

#include <limits>

#include "store/control_file_store.h"

namespace vcost {

// Values from the command line.
inline constexpr int kNoItnOverride = -9999;

struct CostInputs {
  double runtime = 0;                  // minutes per model run, > 0
  int agents = 0;                      // > 0
  double rate = 0;                     // per agent per minute, >= 0
  int itn_override = kNoItnOverride;  // when absent
};

// The ranges of the inputs, as every front end accepts them. The number
// syntax admits inf and nan; neither is a run time or a rate that a cost can
// be worked out from.
constexpr bool is_valid_runtime(double minutes) { return minutes > 0.0 && minutes <= std::numeric_limits<double>::max(); }
constexpr bool is_valid_agent_count(long long agents) { return agents > 0; }
constexpr bool is_valid_rate(double rate) { return rate >= 0.0 && rate <= std::numeric_limits<double>::max(); }
constexpr bool is_valid_itn_override(long long iterations) { return iterations >= 0; }

// The result record handed to the report. Run, batch and iteration counts are
// 64-bit: a parameter adds up to four runs, a Pareto schedule multiplies two
// 32-bit counts, and the report multiplies batches by agents.
struct CostResult {
  long long jacruns_before = 0;
  long long jacruns_after = 0;
  long long jacbatch_before = 0;
  long long jacbatch_after = 0;
  long long itn_specified = 0;
  long long itn_used = 0;  // -1 or -2 when only one Jacobian fill is costed
  double cost_without = 0;
  double cost_with = 0;
  bool stop_limited = false;
  // Elapsed minutes of the run without and with an mx starter file: the
  // batches of model runs times the run time, plus the solution time of very
  // large regularisation problems, capped by a stop-hour limit like the
  // costs. Worked out without the rate, so a rate of zero still gives them.
  double elapsed_without = 0;
  double elapsed_with = 0;
  bool elapsed_limited = false;  // the stop-hour limit capped the elapsed times
};

// The iterations an estimate costs.
struct IterationPlan {
  bool jacobian_only = false;  // NOPTMAX -1 or -2: one Jacobian fill
  long long specified = 0;
  long long used = 0;
  long long switch_itn = 0;  // iterations 1 .. switch_itn use the before-switch runs
};

// What the estimate takes from the store and the iteration override. None of
// it depends on the number of agents, so it is gathered once (the Jacobian
// runs are a sum over every parameter) and serves estimates for any number of
// agents.
struct CostBasis {
  long long jacruns_before = 0;
  long long jacruns_after = 0;
  IterationPlan plan;
  VornMode vornmode = VornMode::unset;
  long long nespar = 0;
  double stophours = 0;
  int softhard = 0;
  bool second_cycle = false;  // JACUPDATE > 0: two upgrade-testing cycles per iteration
};

// Gathers the basis from the validated store. Reads only.
//
// The driver refuses NOPTMAX of -3 or lower outside Pareto mode before the
// estimate; should such a store arrive here, it is costed as no iterations
// (itn_specified 1, itn_used 0) so that no figure turns negative. A Pareto
// schedule whose count comes out negative (one weight-factor increment) is
// costed as zero iterations for the same reason.
CostBasis cost_basis(const VornData& d, int itn_override);

// The estimate for `agents` agents (> 0) at `runtime` (> 0) and `rate` (>= 0).
// Performs no I/O and cannot fail.
CostResult estimate_for_agents(const CostBasis& b, double runtime, int agents, double rate);

// Runs the estimate for the command-line values from the basis of `d` (made
// here, or given). itn_used is written back into d.noptmax (held within the
// 32-bit range of that field).
CostResult estimate_cost(VornData& d, const CostInputs& in);
CostResult estimate_cost(VornData& d, const CostBasis& b, const CostInputs& in);

}  // namespace vcost
