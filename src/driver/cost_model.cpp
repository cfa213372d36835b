#include "driver/cost_model.h"

namespace vcost {

CostResult estimate_cost(VornData& d, const CostInputs& in) {
  (void)d;
  (void)in;
  return {};
}

}  // namespace vcost
