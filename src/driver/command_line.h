// The command line: options, then the positional arguments
//
//     vcost_mx [--json] [--agents LIST] [--help] casename runtime agents rate [itn_override]
//
// Only the exact option words are options, and only before the positional
// arguments; every other argument is read as a positional one (so a case name
// may begin with "-"). Without options the positional arguments are read as
// they always were: captured into one text, split at blanks, tabs and commas.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/cost_model.h"

namespace vcost {

// The most agent counts that --agents may ask for.
inline constexpr std::size_t kMaxPlannedCounts = 100000;

struct Options {
  bool json = false;
  bool help = false;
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
  // "casename", "runtime", "agents", "rate", "itn_override", "--agents" or
  // "--json"; empty when no single argument is at fault.
  std::string_view argument;
  std::optional<std::string> value;  // the text read for it, when there was one
};

// Reads argv[1 .. argc-1] into `cmd`. Returns the fault when the usage text is
// due instead; `cmd.options` holds the options read before the fault.
std::optional<UsageFault> read_command_line(int argc, const char* const* argv, CommandLine& cmd);

// Reads an --agents value: FROM:TO (FROM <= TO) or a comma list, of whole
// numbers greater than zero, at most kMaxPlannedCounts counts. The counts in
// increasing order, each once; nothing when the value is not such a list,
// with the reason in `why` (unreadable: an entry is no whole number;
// out_of_range: anything else).
std::optional<std::vector<int>> read_agent_counts(std::string_view text, UsageReason& why);

}  // namespace vcost
