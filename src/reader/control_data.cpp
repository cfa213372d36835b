#include "reader/sections.h"

namespace vcost {

void read_control_data(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
