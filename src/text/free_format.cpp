#include "text/free_format.h"

namespace vcost {

FreeReadResult free_format_read(const LineSource& next_line, const std::vector<FreeItem>& items) {
  (void)next_line, (void)items;
  return FreeReadResult::failure;
}

}  // namespace vcost
