// The outcome of one run, computed once: the usage text, the faults of the
// control file with their messages and where they arose, a configuration
// that cannot be costed, or the estimate with its figures, its planning
// table and the inputs it was made from. The printers (text, JSON) and the
// other front ends render it; none of them computes a figure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cost/cost_model.h"
#include "cost/planning.h"
#include "cost/report.h"
#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"
#include "run/command_line.h"
#include "run/control_file_name.h"
#include "version.h"

namespace vcost {

// The messages of the configurations the estimate cannot cost, in the order
// in which they are tested.
namespace gate_msg {
inline constexpr std::string_view kRandomIncrements =
    "VCOST_MX has not yet been programmed to provide an estimated cost where the Jacobian matrix is filled "
    "using random parameter increments.";
inline constexpr std::string_view kSimultaneousIncrements =
    "VCOST_MX has not yet been programmed to provide an estimated cost where the Jacobian matrix is filled "
    "using simultaneous parameter increments.";
inline constexpr std::string_view kRsi =
    "VCOST_MX has not yet been programmed to provide an estimated cost where inversion is undertaken using RSI.";
inline constexpr std::string_view kFileParameters =
    "The VORN control file contains file-parameters. Only VODAZ_MX supports file-parameters. VCOST_MX can "
    "only cost VORN_MX runs.";
inline constexpr std::string_view kNoptmaxZero =
    "NOPTMAX is set to zero in the VORN control file. No parallelisation of model runs is required.";
inline constexpr std::string_view kNoptmaxBelowMinus2 =
    "VCOST_MX has not yet been programmed to provide an estimated cost where NOPTMAX is less than -2.";
}  // namespace gate_msg

enum class OutcomeKind { usage, open_failure, control_file_error, not_costed, report };
std::string_view outcome_name(OutcomeKind kind);

// A message as the run shows it (unwrapped, at most 1500 characters, no
// trailing blanks), with the line and file filled into it where its template
// has them, the name of the file it lies in for front ends that place it
// (not shown), and the stable code of its template.
struct FailureMessage {
  std::string message;
  std::optional<long long> line;
  std::optional<std::string> file;  // as the message shows it
  std::optional<std::string> path;  // the file it lies in, as opened
  // The code of a fault's template in the table of findings
  // (findings/finding_table.h); empty for a message that is no fault.
  std::string_view code{};
  // The entry at fault in its line; nothing for the whole line or no line.
  std::optional<Columns> columns{};
  // Mends that the file's own lines show.
  std::vector<Fix> fixes{};
  // Places elsewhere that bear on it (not shown by the text or JSON output).
  std::vector<RelatedPlace> related{};
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::usage;
  Options options;
  UsageFault usage;        // kind usage
  std::string usage_text;  // kind usage: what follows the banner

  // Every kind but usage: the command line as read.
  std::string casename;
  std::string ctlfile;  // the control file's name built from casename
  CostInputs inputs;

  // not_costed: which configuration cannot be costed, and its message.
  std::string_view gate;
  std::string_view gate_message;

  // Every fault listed, in the order of the file: the one fault without
  // --all-faults, up to 1000 with it; empty where the file reads clean.
  // open_failure and control_file_error have at least one, and the first is
  // the fault a run without --all-faults reports.
  std::vector<FailureMessage> faults;
  bool faults_truncated = false;  // reading stopped at the 1000th fault
  // What the file does not break but a careful modeller wants to know (counts
  // that its sections do not bear out, names given twice), in the order of
  // the file; looked for when the request asks for findings. They change
  // neither the faults nor the estimate.
  std::vector<FailureMessage> warnings;

  Report report;                  // report
  std::vector<PlanRow> planning;  // report, when --agents was given
};

// A run as a front end asks for it: the command line as read, the control
// file to read, and where its files are read from.
struct RunRequest {
  Options options;
  std::string casename;
  std::string ctlfile;
  CostInputs inputs;
  const FileAccess* files = &file_system();
  // Look for warnings (the JSON and --all-faults runs do; editors do).
  bool warnings = false;
};

// Runs the tool on argv[1..argc-1] up to its outcome; prints nothing. The
// warnings are looked for with --json or --all-faults, or when `warnings`.
Outcome compute_outcome(int argc, const char* const* argv, bool warnings = false);

// Reads the request's control file and costs it; prints nothing.
Outcome compute_outcome(const RunRequest& request);

}  // namespace vcost
