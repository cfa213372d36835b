// The text printer of an outcome: what vcost_mx prints without --json.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "driver/outcome.h"

namespace vcost {

// What follows the banner when the usage text is due: the usage text alone
// for a bad positional argument (as it always was); with the options after it
// for --help, and then a line naming the fault for a bad option.
std::string usage_text(const UsageFault& fault);

// The planning table, printed after the report.
void write_planning_table(std::span<const PlanRow> rows, std::ostream& out);

// The banner, then the usage text, the message, the error block or the report.
void write_text(const Outcome& o, std::ostream& out);

}  // namespace vcost
