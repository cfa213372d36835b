// The cost model: model runs per iteration, iterations costed and the money
// cost of the run, from the validated store and the command-line values.
#pragma once

#include "reader/vorndata.h"

namespace vcost {

// Values from the command line.
struct CostInputs {
  double runtime = 0;        // minutes per model run, > 0
  int agents = 0;            // > 0
  double rate = 0;           // per agent per minute, >= 0
  int itn_override = -9999;  // -9999 when absent
};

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
};

// Runs the estimate. Reads the store and `in` only, except that itn_used is
// written back into d.noptmax (held within the 32-bit range of that field).
// Performs no I/O and cannot fail.
//
// The driver refuses NOPTMAX of -3 or lower outside Pareto mode before the
// estimate; should such a store arrive here, it is costed as no iterations
// (itn_specified 1, itn_used 0) so that no figure turns negative. A Pareto
// schedule whose count comes out negative (one weight-factor increment) is
// costed as zero iterations for the same reason.
CostResult estimate_cost(VornData& d, const CostInputs& in);

}  // namespace vcost
