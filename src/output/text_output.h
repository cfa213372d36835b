// The text printer of an outcome: what vcost_mx prints without --json.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "run/outcome.h"

namespace vcost {

// The planning table, printed after the report.
void write_planning_table(std::span<const PlanRow> rows, std::ostream& out);

// The banner, then the usage text, the message, the error block or the report.
void write_text(const Outcome& o, std::ostream& out);

}  // namespace vcost
