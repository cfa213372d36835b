#include "reader/sections.h"

namespace vcost {

void read_prior_information(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
