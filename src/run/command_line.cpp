#include "run/command_line.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/message_format.h"
#include "text/strings.h"
#include "text/wrap.h"

namespace vcost {

namespace {

constexpr std::size_t kCommandLineLength = 300;
constexpr std::size_t kCaseNameLength = 256;
constexpr std::array<std::string_view, 5> kPositionalNames = {"casename", "runtime", "agents", "rate",
                                                             "itn_override"};

UsageFault fault(UsageReason reason, std::string_view argument = {}) {
  return UsageFault{reason, argument, std::nullopt};
}

UsageFault fault(UsageReason reason, std::string_view argument, std::string_view value) {
  return UsageFault{reason, argument, std::string(value)};
}

// A real argument of the run (positional argument `index`, 0-based) in the
// range that `in_range` accepts.
std::optional<UsageFault> read_real(std::string_view text, std::size_t index, bool (*in_range)(double),
                                    double& value) {
  if (read_real_text(text, value) != 0) return fault(UsageReason::unreadable, kPositionalNames[index], text);
  if (!in_range(value)) return fault(UsageReason::out_of_range, kPositionalNames[index], text);
  return std::nullopt;
}

// An agent count, of the agents argument or of --agents: a whole number
// greater than zero. `why` receives the reason when it is not.
std::optional<int> agent_count(std::string_view text, UsageReason& why) {
  int v = 0;
  if (read_int_text(text, v) != 0) {
    why = UsageReason::unreadable;
    return std::nullopt;
  }
  if (!is_valid_agent_count(v)) {
    why = UsageReason::out_of_range;
    return std::nullopt;
  }
  return v;
}

std::string_view option_fault_template(UsageReason reason) {
  switch (reason) {
    case UsageReason::missing:
      return "The {option} option needs a list of agent counts: FROM:TO or a comma list.";
    case UsageReason::repeated:
      return "The {option} option is given twice.";
    default:
      return "The {option} option needs FROM:TO or a comma list of whole numbers greater than zero (at most "
             "100000 counts), not \"{value}\".";
  }
}

// The positional arguments, read as one captured text.
std::optional<UsageFault> read_positional(int argc, const char* const* argv, CommandLine& cmd) {
  std::string buffer = command_line_text(argc, argv, kCommandLineLength);
  if (is_blank(buffer)) return fault(UsageReason::no_arguments);
  protect_quoted_blanks(buffer);

  std::array<FieldPos, 6> pos{};
  if (split_line_fields(6, buffer, pos) == 0) return fault(UsageReason::too_many_arguments);
  cmd.cost.itn_override = kNoItnOverride;
  if (split_line_fields(5, buffer, pos) == 0) {
    const std::string_view text = field_text(buffer, pos[4]);
    int v = 0;
    if (read_int_text(text, v) != 0) return fault(UsageReason::unreadable, kPositionalNames[4], text);
    if (!is_valid_itn_override(v)) return fault(UsageReason::out_of_range, kPositionalNames[4], text);
    cmd.cost.itn_override = v;
  }
  if (split_line_fields(4, buffer, pos) != 0) {
    return fault(UsageReason::missing, kPositionalNames[static_cast<std::size_t>(count_fields(buffer))]);
  }

  std::string_view name = field_text(buffer, pos[0]);
  cmd.casename.assign(name.substr(0, std::min(name.size(), kCaseNameLength)));
  if (auto f = read_real(field_text(buffer, pos[1]), 1, is_valid_runtime, cmd.cost.runtime)) return f;
  const std::string_view agents = field_text(buffer, pos[2]);
  UsageReason why{};
  if (const std::optional<int> n = agent_count(agents, why)) {
    cmd.cost.agents = *n;
  } else {
    return fault(why, kPositionalNames[2], agents);
  }
  if (auto f = read_real(field_text(buffer, pos[3]), 3, is_valid_rate, cmd.cost.rate)) return f;
  blank_every(cmd.casename, kProtectedBlank);
  return std::nullopt;
}

}  // namespace

std::string usage_text(const UsageFault& fault) {
  std::string text(kUsageText);
  const bool option = fault.argument.starts_with("--");
  if (fault.reason != UsageReason::help && !option) return text;
  text += kOptionsText;
  if (option) {
    text += '\n';
    text += wrap_message(format_message(option_fault_template(fault.reason),
                                        {{"option", fault.argument}, {"value", fault.value.value_or("")}}));
  }
  return text;
}

std::string_view usage_reason_name(UsageReason reason) {
  // In the order of the enumeration.
  static constexpr std::array<std::string_view, 7> kNames = {
      "help", "no_arguments", "too_many_arguments", "missing", "unreadable", "out_of_range", "repeated"};
  return kNames[static_cast<std::size_t>(reason)];
}

std::optional<std::vector<int>> read_agent_counts(std::string_view text, UsageReason& why) {
  std::vector<int> counts;
  why = UsageReason::out_of_range;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const auto from = agent_count(text.substr(0, colon), why);
    if (!from) return std::nullopt;
    const auto to = agent_count(text.substr(colon + 1), why);
    if (!to) return std::nullopt;
    if (*from > *to || static_cast<std::size_t>(*to - *from) >= kMaxPlannedCounts) return std::nullopt;
    for (long long n = *from; n <= *to; ++n) counts.push_back(static_cast<int>(n));
    return counts;
  }
  for (;;) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const auto n = agent_count(text.substr(0, comma), why);
    if (!n) return std::nullopt;
    counts.push_back(*n);
    if (counts.size() > kMaxPlannedCounts) return std::nullopt;
    if (comma == text.size()) break;
    text.remove_prefix(comma + 1);
  }
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

std::optional<UsageFault> read_command_line(int argc, const char* const* argv, CommandLine& cmd) {
  Options& opt = cmd.options;
  std::optional<UsageFault> option_fault;
  bool agents_given = false;
  int k = 1;
  for (; k < argc && argv[k] != nullptr; ++k) {
    const std::string_view word = argv[k];
    if (word == "--help") {
      opt.help = true;
    } else if (word == "--json") {
      if (opt.json && !option_fault) option_fault = fault(UsageReason::repeated, "--json");
      opt.json = true;
    } else if (word == "--all-faults") {
      if (opt.all_faults && !option_fault) option_fault = fault(UsageReason::repeated, "--all-faults");
      opt.all_faults = true;
    } else if (word == "--agents") {
      if (k + 1 >= argc || argv[k + 1] == nullptr) {
        if (!option_fault) option_fault = fault(UsageReason::missing, "--agents");
        continue;
      }
      const std::string_view value = argv[++k];
      if (agents_given && !option_fault) option_fault = fault(UsageReason::repeated, "--agents", value);
      agents_given = true;
      opt.agents_text = value;
      UsageReason why{};
      if (auto counts = read_agent_counts(value, why)) {
        opt.planned_agents = std::move(*counts);
      } else if (!option_fault) {
        option_fault = fault(why, "--agents", value);
      }
    } else {
      break;
    }
  }
  if (opt.help) return fault(UsageReason::help);
  if (option_fault) return option_fault;

  // The positional arguments as a command line of their own.
  std::vector<const char*> rest{argc > 0 ? argv[0] : "vcost_mx"};
  for (int j = k; j < argc; ++j) rest.push_back(argv[j]);
  return read_positional(static_cast<int>(rest.size()), rest.data(), cmd);
}

}  // namespace vcost
