#include "reader/keyword_variables.h"

namespace vcost {

bool read_mrun_var(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                   int kind, double& value, std::string* text) {
  (void)in, (void)line, (void)keyword, (void)name, (void)kind, (void)value, (void)text;
  return false;
}

}  // namespace vcost
