#include "reader/sections.h"

namespace vcost {

void read_model_io(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
