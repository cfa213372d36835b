/*
 * Takes a command line to a finished outcome in stages: read the arguments, build the control file
 * name, check that the file opens, read it, rule out what cannot be costed, then estimate, report
 * and plan. The first stage that fails sets the kind and returns, leaving later fields at their
 * defaults. One VornData carries state between the stages, and what the outcome needs from it is
 * taken before it is deallocated.
 */
#include "driver/outcome.h"

#include <algorithm>
#include <array>

#include "driver/run.h"
#include "reader/line_reader.h"
#include "reader/readvorn.h"
#include "reader/vorndata.h"
#include "text/fixed_text.h"
#include "text/message_format.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kFileNameLength = 200;

// The control-file name: the case name with a typed ".vrn" (any case)
// stripped once, then ".vrn" appended within 200 characters.
std::string control_file_name(std::string casename) {
  std::size_t n = trimmed_length(casename);
  // Start of the last four characters, or of the whole name when it is shorter: "a.vrn" has n = 5,
  // so i = 2 and the name is cut to "a".
  std::size_t i = n >= 4 ? n - 3 : 1;  // 1-based
  if (n >= 1) {
    std::string tail = casename.substr(i - 1, n - (i - 1));
    lowcas(tail);
    if (tail == ".vrn") casename.resize(i - 1);
  }
  std::string name = casename.substr(0, std::min(casename.size(), kFileNameLength));
  name.resize(trimmed_length(name));
  // The limit holds for the suffix too: a name of 198 characters leaves room only for ".v".
  std::size_t room = kFileNameLength - name.size();
  name.append(std::string_view(".vrn").substr(0, std::min<std::size_t>(4, room)));
  return name;
}

struct Gate {
  std::string_view id;
  std::string_view message;
};

// The configurations the estimate cannot cost; nothing when none applies.
std::optional<Gate> feature_gate(const VornData& d) {
  // The first match wins, so the order of these tests decides which message appears when several
  // apply.
  if (d.randomjac != 0) return Gate{"random_increments", gate_msg::kRandomIncrements};
  if (d.isiminc != 0 || d.isiminccalc != 0) return Gate{"simultaneous_increments", gate_msg::kSimultaneousIncrements};
  if (d.nreal > 0) return Gate{"rsi", gate_msg::kRsi};
  if (d.nparfile > 0) return Gate{"file_parameters", gate_msg::kFileParameters};
  if (d.ifinstopflag != 0) return Gate{"noptmax_zero", gate_msg::kNoptmaxZero};
  // NOPTMAX of -3 or lower has no defined estimate outside Pareto mode.
  if (d.vornmode != 4 && d.noptmax <= -3) return Gate{"noptmax_below_minus_2", gate_msg::kNoptmaxBelowMinus2};
  return std::nullopt;
}

FailureMessage failure_of(const VornData& d) { return FailureMessage{d.errmsg, d.errline, d.errfile}; }

}  // namespace

std::string_view outcome_name(OutcomeKind kind) {
  // In the order of the enumeration.
  static constexpr std::array<std::string_view, 5> kNames = {"usage", "open_failure", "control_file_error",
                                                             "not_costed", "report"};
  // The kind is used directly as an index, so a kind added to the enumeration needs its name at
  // the same position here.
  return kNames[static_cast<std::size_t>(kind)];
}

Outcome compute_outcome(int argc, const char* const* argv) {
  Outcome o;
  CommandLine cmd;
  const std::optional<UsageFault> fault = read_command_line(argc, argv, cmd);
  // Copied before the fault is checked, so a usage outcome still carries the options read up to
  // the fault.
  o.options = cmd.options;
  if (fault) {
    o.kind = OutcomeKind::usage;
    o.usage = *fault;
    return o;
  }
  o.casename = cmd.casename;
  o.inputs = cmd.cost;

  VornData d;
  d.ctlfile = control_file_name(cmd.casename);
  o.ctlfile = d.ctlfile;
  {
    // Opening the file separately keeps an open failure distinct from an error in the file's
    // contents; the probe is gone before the real reading starts.
    LineReader probe;
    if (!probe.open(d.ctlfile)) {
      const std::string quoted = addquote(d.ctlfile);
      set_errmsg(d, format_message("Cannot open VORN control file {file}.", {{"file", quoted}}));
      d.errfile = quoted;
      o.kind = OutcomeKind::open_failure;
      o.failure = failure_of(d);
      vorn_data_deallocate(d);
      return o;
    }
  }

  if (read_vorn_data(d, d.restart, 0, d.ctlfile, 0, 0) > 0) {
    o.kind = OutcomeKind::control_file_error;
    o.failure = failure_of(d);
    vorn_data_deallocate(d);
    return o;
  }

  if (const std::optional<Gate> gate = feature_gate(d)) {
    set_errmsg(d, gate->message);
    o.kind = OutcomeKind::not_costed;
    o.gate = gate->id;
    o.failure = failure_of(d);
    vorn_data_deallocate(d);
    return o;
  }

  if (d.x.allocated()) d.x.release();
  // The basis holds the per-parameter sums; the report and every row of the
  // planning table are estimates from it.
  const CostBasis basis = cost_basis(d, cmd.cost.itn_override);
  const CostResult result = estimate_cost(d, basis, cmd.cost);
  o.kind = OutcomeKind::report;
  // Takes the agent count the estimate was made with, because the idle figures multiply its
  // batches by that count.
  o.report = make_report(result, d, cmd.cost.agents);
  o.planning = plan_agents(basis, cmd.cost.runtime, cmd.cost.rate, cmd.options.planned_agents);
  vorn_data_deallocate(d);
  return o;
}

}  // namespace vcost
