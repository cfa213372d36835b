// The outcome of one run, computed once: the usage text, a failure with its
// message and where it arose, or the estimate with its figures, its planning
// table and the inputs it was made from. The text and JSON printers render it;
// neither computes a figure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "driver/cost_model.h"
#include "driver/planning.h"
#include "driver/report.h"

namespace vcost {

inline constexpr std::string_view kVersion = "18.7";

enum class OutcomeKind { usage, open_failure, control_file_error, not_costed, report };
std::string_view outcome_name(OutcomeKind kind);

// A message as errmsg holds it (unwrapped), with the line and file filled
// into it where its template has them.
struct FailureMessage {
  std::string message;
  std::optional<long long> line;
  std::optional<std::string> file;  // as the message shows it
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::usage;
  Options options;
  UsageFault usage;  // kind usage

  // Every kind but usage: the command line as read.
  std::string casename;
  std::string ctlfile;  // the control file's name built from casename
  CostInputs inputs;

  FailureMessage failure;  // open_failure, control_file_error, not_costed
  std::string_view gate;   // not_costed: which configuration cannot be costed

  Report report;                  // report
  std::vector<PlanRow> planning;  // report, when --agents was given
};

// Runs the tool on argv[1..argc-1] up to its outcome; prints nothing.
Outcome compute_outcome(int argc, const char* const* argv);

}  // namespace vcost
