#include "reader/sections.h"

namespace vcost {

void check_covariance_matrices(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
