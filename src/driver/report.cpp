#include "driver/report.h"

namespace vcost {

std::string format_money(double value) {
  (void)value;
  return {};
}

void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out) {
  (void)r;
  (void)d;
  (void)agents;
  (void)out;
}

}  // namespace vcost
