/*
 * Turns a command line or a ready request into one Outcome, stopping at the first stage that
 * settles it. The argv overload reads the arguments and either returns a usage outcome or builds a
 * RunRequest for the other overload. That one reads the control file, returns its faults if it has
 * any, then tests for configurations that cannot be costed, and only then estimates. Warnings are
 * stored before these tests, so they accompany whichever outcome follows the read.
 */
#include "run/outcome.h"

#include <algorithm>
#include <array>

#include "reader/read_control_file.h"
#include "store/control_file_store.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kMessageLength = 1500;

struct Gate {
  std::string_view id;
  std::string_view message;
};

// The configurations the estimate cannot cost; nothing when none applies.
std::optional<Gate> feature_gate(const VornData& d) {
  // The first match wins, so a file with both random increments and NOPTMAX of zero reports random
  // increments.
  if (d.randomjac != 0) return Gate{"random_increments", gate_msg::kRandomIncrements};
  if (d.isiminc != 0 || d.isiminccalc != 0) return Gate{"simultaneous_increments", gate_msg::kSimultaneousIncrements};
  if (d.nreal > 0) return Gate{"rsi", gate_msg::kRsi};
  if (d.nparfile > 0) return Gate{"file_parameters", gate_msg::kFileParameters};
  if (d.ifinstopflag != 0) return Gate{"noptmax_zero", gate_msg::kNoptmaxZero};
  // NOPTMAX of -3 or lower has no defined estimate outside Pareto mode.
  if (d.vornmode != VornMode::pareto && d.noptmax <= -3) return Gate{"noptmax_below_minus_2", gate_msg::kNoptmaxBelowMinus2};
  return std::nullopt;
}

// A message as shown: cut at 1500 characters, trailing blanks dropped.
std::string shown_message(std::string_view text) {
  // Cut before trimming, so that blanks the cut leaves at the end go too.
  text = text.substr(0, std::min(text.size(), kMessageLength));
  return std::string(text.substr(0, trimmed_length(text)));
}

FailureMessage failure_message(ReadFailure&& f) {
  return FailureMessage{shown_message(f.message), f.line,           std::move(f.file), std::move(f.path),
                        f.code,                   f.columns,        std::move(f.fixes), std::move(f.related)};
}

}  // namespace

std::string_view outcome_name(OutcomeKind kind) {
  // In the order of the enumeration.
  static constexpr std::array<std::string_view, 5> kNames = {"usage", "open_failure", "control_file_error",
                                                             "not_costed", "report"};
  // The kind is used as an index, so a new kind needs its name at the same position.
  return kNames[static_cast<std::size_t>(kind)];
}

Outcome compute_outcome(int argc, const char* const* argv, bool warnings) {
  CommandLine cmd;
  const std::optional<UsageFault> fault = read_command_line(argc, argv, cmd);
  if (fault) {
    Outcome o;
    // Options are filled in even when reading fails, so a caller can still see that --json was
    // given before the fault.
    o.options = cmd.options;
    o.kind = OutcomeKind::usage;
    o.usage = *fault;
    o.usage_text = usage_text(*fault);
    return o;
  }
  RunRequest request;
  request.options = cmd.options;
  request.casename = cmd.casename;
  request.ctlfile = control_file_name(cmd.casename);
  request.inputs = cmd.cost;
  // Either option turns warnings on even when the caller passes false.
  request.warnings = warnings || cmd.options.json || cmd.options.all_faults;
  return compute_outcome(request);
}

Outcome compute_outcome(const RunRequest& request) {
  Outcome o;
  o.options = request.options;
  o.casename = request.casename;
  o.ctlfile = request.ctlfile;
  o.inputs = request.inputs;

  ReadOptions read_options;
  read_options.all_faults = request.options.all_faults;
  read_options.files = request.files;
  read_options.warnings = request.warnings;
  ReadResult read = read_control_file(request.ctlfile, read_options);
  o.warnings.reserve(read.warnings.size());
  for (ReadFailure& w : read.warnings) o.warnings.push_back(failure_message(std::move(w)));
  if (!read.faults.empty()) {
    // A file that could not be opened also arrives as a fault; only the opened flag tells the two
    // kinds apart.
    o.kind = read.opened ? OutcomeKind::control_file_error : OutcomeKind::open_failure;
    o.faults.reserve(read.faults.size());
    for (ReadFailure& f : read.faults) o.faults.push_back(failure_message(std::move(f)));
    o.faults_truncated = read.faults_truncated;
    return o;
  }

  VornData& d = read.store;
  if (const std::optional<Gate> gate = feature_gate(d)) {
    o.kind = OutcomeKind::not_costed;
    o.gate = gate->id;
    o.gate_message = gate->message;
    return o;
  }

  // Released once the gates have passed; code added below cannot count on the contents of x.
  if (d.x.allocated()) d.x.release();
  // The basis holds the per-parameter sums; the report and every row of the
  // planning table are estimates from it.
  const CostBasis basis = cost_basis(d, request.inputs.itn_override);
  const CostResult result = estimate_cost(d, basis, request.inputs);
  o.kind = OutcomeKind::report;
  o.report = make_report(result, d, request.inputs.agents);
  // Agent counts come from the --agents list here, not from inputs.agents, while run time and rate
  // are those of the report.
  o.planning = plan_agents(basis, request.inputs.runtime, request.inputs.rate, request.options.planned_agents);
  return o;
}

}  // namespace vcost
