// The cost report printed after a successful estimate: its figures, worked
// out once, and their text form.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cost/cost_model.h"
#include "store/control_file_store.h"

namespace vcost {

// The money format: fixed point with two decimals, rounded to the nearest
// hundredth (an exact half rounds away from zero), no blanks. A value that
// needs more than 12 characters, and a value that is not finite, is written
// as twelve asterisks.
std::string format_money(double value);

// A warning of the report: an identifier for scripts and the lines printed
// (each with its leading blank; a trailing blank stands where the text goes
// on in the next line).
struct ReportWarning {
  std::string_view id;
  std::span<const std::string_view> lines;
};

// The idle agents while filling the Jacobian, before and after the switch to
// higher-order derivatives; no figure after the switch when the run counts
// do not change with it.
struct JacobianIdle {
  long long before = 0;
  std::optional<long long> after;
};
JacobianIdle jacobian_idle(const CostResult& r, long long agents);

// Every figure of the report; a figure that does not apply ("na") is empty.
struct Report {
  double cost_without = 0;
  double cost_with = 0;
  std::string cost_without_text;  // in the money format
  std::string cost_with_text;
  std::vector<ReportWarning> warnings;  // in the order printed
  std::string_view vornmode;            // "estimation", "regularization" or "pareto"
  long long nespar = 0;
  long long jacruns_before = 0;
  std::optional<long long> jacruns_after;
  std::optional<long long> upgrade_runs;    // per iteration
  std::optional<long long> upgrade_cycles;  // per iteration
  long long itns_used = 0;                  // as shown: 1 for a single Jacobian fill
  long long itns_specified = 0;
  long long idle_initial_without = 0;
  long long idle_initial_with = 0;
  JacobianIdle idle_jacobian;
  long long idle_upgrade = 0;
};

// The figures of the report for the estimate `r` of the store `d` with
// `agents` agents (the command-line count).
Report make_report(const CostResult& r, const VornData& d, int agents);

// Prints the report, from its first cost line to its last idle-agent line.
void write_report(const Report& rep, std::ostream& out);
void write_report(const CostResult& r, const VornData& d, int agents, std::ostream& out);

}  // namespace vcost
