// The cost model: model runs per iteration, iterations costed and the money
// cost of the run, from the validated store and the command-line values.
#pragma once

#include "reader/vorndata.h"

namespace vcost {

// Values from the command line.
struct CostInputs {
  double runtime = 0;         // minutes per model run, > 0
  int agents = 0;             // > 0
  double rate = 0;            // per agent per minute, >= 0
  int itn_override = -9999;   // -9999 when absent
};

// The result record handed to the report.
struct CostResult {
  int jacruns_before = 0;
  int jacruns_after = 0;
  int jacbatch_before = 0;
  int jacbatch_after = 0;
  int itn_specified = 0;
  int itn_used = 0;
  double cost_without = 0;
  double cost_with = 0;
  bool stop_limited = false;
};

// Runs the estimate; writes itn_used back into d.noptmax. Performs no I/O.
CostResult estimate_cost(VornData& d, const CostInputs& in);

}  // namespace vcost
