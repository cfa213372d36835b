#include "reader/sections.h"

namespace vcost {

void read_parameter_groups(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
