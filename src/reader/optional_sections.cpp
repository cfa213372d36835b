#include "reader/sections.h"

namespace vcost {

void read_optional_sections(ReadContext& ctx) { (void)ctx; }

}  // namespace vcost
