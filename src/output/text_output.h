// The text printer of an outcome: what vcost_mx prints without --json.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "run/outcome.h"

namespace vcost {

// The planning table, printed after the report.
void write_planning_table(std::span<const PlanRow> rows, std::ostream& out);

// The banner, then the usage text, the message, the error block or the
// report, after a report the planning table when one was asked for, and with
// --all-faults the warnings.
void write_text(const Outcome& o, std::ostream& out);

// What write_text prints, without the planning table or the warnings that
// may end it.
void write_text_without_planning(const Outcome& o, std::ostream& out);

// With --all-faults, the block of warnings that ends the text, where there
// are any.
void write_warnings(const Outcome& o, std::ostream& out);

}  // namespace vcost
