#include "reader/sections.h"

namespace vcost {

void read_distribution_files(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
