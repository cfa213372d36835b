// The command line: options, then the positional arguments
//
//     vcost_mx [--json] [--agents LIST] [--all-faults] [--help] casename runtime agents rate [itn_override]
//
// Only the exact option words are options, and only before the positional
// arguments; every other argument is read as a positional one (so a case name
// may begin with "-"). The positional arguments are captured into one text
// and split at blanks, tabs and commas. (--version and --lsp, given alone,
// are the command-line program's own: it answers them before a command line
// is read.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cost/cost_model.h"

namespace vcost {

// The most agent counts that --agents may ask for.
inline constexpr std::size_t kMaxPlannedCounts = 100000;

// The usage text, printed after the banner for any bad command line.
inline constexpr std::string_view kUsageText =
    "\n"
    " VCOST_MX is run using the command:\n"
    "\n"
    "     vcost_mx casename runtime agents rate [itn_override]\n"
    "\n"
    " where\n"
    "\n"
    "     casename      is the filename base of a VORN control file,\n"
    "     runtime       is the estimated model run time in minutes,\n"
    "     agents        is the number of run agents that VORN_MX will use,\n"
    "     rate          is the charge rate per agent per minute, and\n"
    "     itn_override  over-rides internal iteration estimate (optional).\n";

// The options, printed after the usage text by --help and for a bad option.
inline constexpr std::string_view kOptionsText =
    "\n"
    " Options, given before casename:\n"
    "\n"
    "     --json           prints the outcome as one JSON object instead,\n"
    "     --agents LIST    adds a planning table for the agent counts LIST:\n"
    "                      FROM:TO or a comma list such as 4,8,16,32 (at most\n"
    "                      100000 counts),\n"
    "     --all-faults     lists every fault of the control file (at most 1000)\n"
    "                      instead of the first alone, and\n"
    "     --help           prints this text.\n";

// What --help prints after the options: the commands given alone.
inline constexpr std::string_view kAloneText =
    "\n"
    " Given alone:\n"
    "\n"
    "     vcost_mx --version   prints the version of vcost_mx, and\n"
    "     vcost_mx --lsp       serves an editor as a language server on standard\n"
    "                          input and output.\n";

struct Options {
  bool json = false;
  bool help = false;
  bool all_faults = false;
  // --agents: the counts in increasing order, each once; empty when not given.
  std::vector<int> planned_agents;
  std::string agents_text;  // the --agents value as given
};

struct CommandLine {
  Options options;
  std::string casename;  // protected blanks restored
  CostInputs cost;
};

// Why the usage text is due.
enum class UsageReason {
  help,                // --help was given
  no_arguments,        // nothing to read
  too_many_arguments,  // six or more fields
  missing,             // the argument (or an option's value) is absent
  unreadable,          // not a number of its kind
  out_of_range,        // a number outside what the argument accepts
  repeated,            // an option given twice
};
std::string_view usage_reason_name(UsageReason reason);

struct UsageFault {
  UsageReason reason = UsageReason::no_arguments;
  // "casename", "runtime", "agents", "rate", "itn_override", "--agents",
  // "--json" or "--all-faults"; empty when no single argument is at fault.
  std::string_view argument;
  // The text read for it, when there was one, as typed: a blank inside
  // quotes is a blank, and every other byte stands as given.
  std::optional<std::string> value;
  // What was not accepted and why, in one line for standard error, without
  // the program's name or a line end: `run time "10m" is not a number`.
  // Empty for --help, which refuses nothing.
  std::string refusal;
};

// What follows the banner when the usage text is due: the usage text alone
// for a bad positional argument; with the options and the commands given
// alone after it for --help; with the options and then a message naming the
// fault for a bad option.
std::string usage_text(const UsageFault& fault);

// Reads argv[1 .. argc-1] into `cmd`. Returns the fault when the usage text is
// due instead; `cmd.options` holds the options read before the fault.
std::optional<UsageFault> read_command_line(int argc, const char* const* argv, CommandLine& cmd);

// Reads an --agents value: FROM:TO (FROM <= TO) or a comma list, of whole
// numbers greater than zero, at most kMaxPlannedCounts counts. The counts in
// increasing order, each once; nothing when the value is not such a list,
// with the reason in `why` (unreadable: an entry is no whole number;
// out_of_range: anything else) and, when `refusal` is given, what is wrong in
// words (`"x" in "4,x" is not a whole number`).
std::optional<std::vector<int>> read_agent_counts(std::string_view text, UsageReason& why,
                                                  std::string* refusal = nullptr);

}  // namespace vcost
