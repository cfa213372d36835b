#include "reader/sections.h"

namespace vcost {

void read_observation_data(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
