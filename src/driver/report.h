// The cost report printed after a successful estimate.
#pragma once

#include <ostream>
#include <string>

#include "driver/cost_model.h"
#include "reader/vorndata.h"

namespace vcost {

// The money format: fixed point with two decimals, rounded to the nearest
// hundredth (an exact half rounds away from zero), no blanks. A value that
// needs more than 12 characters, and a value that is not finite, is written
// as twelve asterisks.
std::string format_money(double value);

// Prints the report, from its first cost line to its last idle-agent line.
// `agents` is the command-line count.
void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out);

}  // namespace vcost
