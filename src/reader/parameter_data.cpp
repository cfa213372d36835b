#include "reader/sections.h"

namespace vcost {

void read_parameter_data(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
