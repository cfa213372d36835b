#include "driver/run.h"

#include <array>
#include <cmath>
#include <string>

#include "driver/cost_model.h"
#include "driver/messages.h"
#include "driver/report.h"
#include "reader/line_reader.h"
#include "reader/readvorn.h"
#include "reader/vorndata.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::string_view kVersion = "18.7";
constexpr std::size_t kCommandLineLength = 300;
constexpr std::size_t kCaseNameLength = 256;
constexpr std::size_t kFileNameLength = 200;
constexpr int kNoOverride = -9999;

void write_usage(std::ostream& out) { out << kUsageText; }

struct CommandLine {
  std::string casename;
  CostInputs cost;
};

// Steps of the command-line check; false when the usage text is due.
bool parse_command_line(int argc, const char* const* argv, CommandLine& cmd) {
  std::string buffer = pgetcl(argc, argv, kCommandLineLength);
  if (is_blank(buffer)) return false;
  spacesub(buffer);

  std::array<FieldPos, 6> pos{};
  if (linspl(6, buffer, pos) == 0) return false;
  cmd.cost.itn_override = kNoOverride;
  if (linspl(5, buffer, pos) == 0) {
    int v = 0;
    if (intread(field_text(buffer, pos[4]), v) != 0 || v < 0) return false;
    cmd.cost.itn_override = v;
  }
  if (linspl(4, buffer, pos) != 0) return false;

  std::string_view name = field_text(buffer, pos[0]);
  cmd.casename.assign(name.substr(0, std::min(name.size(), kCaseNameLength)));
  // The number syntax admits inf and nan; neither is a run time or a rate
  // that a cost can be worked out from.
  if (drealrd(field_text(buffer, pos[1]), cmd.cost.runtime) != 0 || !(cmd.cost.runtime > 0.0) ||
      !std::isfinite(cmd.cost.runtime))
    return false;
  if (intread(field_text(buffer, pos[2]), cmd.cost.agents) != 0 || cmd.cost.agents <= 0) return false;
  if (drealrd(field_text(buffer, pos[3]), cmd.cost.rate) != 0 || !(cmd.cost.rate >= 0.0) ||
      !std::isfinite(cmd.cost.rate))
    return false;
  remchar(cmd.casename, kProtectedBlank);
  return true;
}

// The control-file name: the case name with a typed ".vrn" (any case)
// stripped once, then ".vrn" appended within 200 characters.
std::string control_file_name(std::string casename) {
  std::size_t n = trimmed_length(casename);
  std::size_t i = n >= 4 ? n - 3 : 1;  // 1-based
  if (n >= 1) {
    std::string tail = casename.substr(i - 1, n - (i - 1));
    lowcas(tail);
    if (tail == ".vrn") casename.resize(i - 1);
  }
  std::string name = casename.substr(0, std::min(casename.size(), kFileNameLength));
  name.resize(trimmed_length(name));
  std::size_t room = kFileNameLength - name.size();
  name.append(std::string_view(".vrn").substr(0, std::min<std::size_t>(4, room)));
  return name;
}

// The configurations the estimate cannot cost; empty when none applies.
std::string_view feature_gate(const VornData& d) {
  if (d.randomjac != 0) return gate_msg::kRandomIncrements;
  if (d.isiminc != 0 || d.isiminccalc != 0) return gate_msg::kSimultaneousIncrements;
  if (d.nreal > 0) return gate_msg::kRsi;
  if (d.nparfile > 0) return gate_msg::kFileParameters;
  if (d.ifinstopflag != 0) return gate_msg::kNoptmaxZero;
  // NOPTMAX of -3 or lower has no defined estimate outside Pareto mode.
  if (d.vornmode != 4 && d.noptmax <= -3) return gate_msg::kNoptmaxBelowMinus2;
  return {};
}

}  // namespace

int run_vcost_mx(int argc, const char* const* argv, std::ostream& out) {
  out << "\n VCOST_MX version " << kVersion << ".\n\n";

  CommandLine cmd;
  if (!parse_command_line(argc, argv, cmd)) {
    write_usage(out);
    return 0;
  }

  VornData d;
  d.ctlfile = control_file_name(cmd.casename);
  const std::string quoted = addquote(d.ctlfile);
  {
    LineReader probe;
    if (!probe.open(d.ctlfile)) {
      set_errmsg(d, format_message("Cannot open VORN control file {file}.", {{"file", quoted}}));
      write_message(d.errmsg, out);
      vorn_data_deallocate(d);
      return 0;
    }
  }

  if (read_vorn_data(d, d.restart, 0, d.ctlfile, 0, 0) > 0) {
    write_vorncost_message(d.errmsg, out);
    vorn_data_deallocate(d);
    return 0;
  }

  std::string_view gate = feature_gate(d);
  if (!gate.empty()) {
    set_errmsg(d, gate);
    write_message(d.errmsg, out);
    vorn_data_deallocate(d);
    return 0;
  }

  if (d.x.allocated()) d.x.release();
  CostResult result = estimate_cost(d, cmd.cost);
  write_report(result, d, cmd.cost.agents, out);
  vorn_data_deallocate(d);
  return 0;
}

}  // namespace vcost
