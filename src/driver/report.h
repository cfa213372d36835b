// The cost report printed after a successful estimate.
#pragma once

#include <ostream>
#include <string>

#include "driver/cost_model.h"
#include "reader/vorndata.h"

namespace vcost {

// The money format: two decimals, or twelve asterisks when the value needs
// more than 12 characters.
std::string format_money(double value);

// Prints the report, from its first cost line to its last idle-agent line.
void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out);

}  // namespace vcost
