#include "reader/sections.h"

namespace vcost {

void read_regularisation_and_pareto(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
