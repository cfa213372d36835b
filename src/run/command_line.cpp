#include "run/command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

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
// The positional arguments as a refusal line names them.
constexpr std::array<std::string_view, 5> kRefusalNames = {"casename", "run time", "agents", "rate",
                                                          "itn_override"};

// The option words read before the positional arguments, and the commands
// that stand alone.
constexpr std::array<std::string_view, 4> kOptionWords = {"--json", "--agents", "--all-faults", "--help"};
constexpr std::array<std::string_view, 2> kAloneWords = {"--version", "--lsp"};

// `text` in double quotes for a refusal line, which stays one line: a control
// character shows as \xNN. Other bytes stand as given.
std::string quoted(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out.append("\\x").push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

UsageFault fault(UsageReason reason, std::string_view argument, std::string refusal) {
  return UsageFault{reason, argument, std::nullopt, std::move(refusal)};
}

UsageFault fault(UsageReason reason, std::string_view argument, std::string_view value, std::string refusal) {
  return UsageFault{reason, argument, std::string(value), std::move(refusal)};
}

// True when `text` is a whole number by its look alone (a sign, then digits):
// one that fails to read is too large for a count.
bool looks_whole(std::string_view text) {
  text = trim_right(trim_left(text));
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a whole-number argument failed to read; `negative` says what a
// negative number beyond 32 bits is.
std::string_view unreadable_whole(std::string_view text, std::string_view negative) {
  if (!looks_whole(text)) return "is not a whole number";
  return trim_left(text).starts_with('-') ? negative : "is too large (at most 2147483647)";
}

// A real argument of the run (positional argument `index`, 0-based) in the
// range that `in_range` accepts; `below` says what a finite value out of
// range is.
std::optional<UsageFault> read_real(std::string_view text, std::string_view typed, std::size_t index,
                                    bool (*in_range)(double), std::string_view below, double& value) {
  const std::string named = std::string(kRefusalNames[index]) + ' ' + quoted(typed);
  if (read_real_text(text, value) != 0) {
    return fault(UsageReason::unreadable, kPositionalNames[index], typed, named + " is not a number");
  }
  if (!in_range(value)) {
    return fault(UsageReason::out_of_range, kPositionalNames[index], typed,
                 named + (std::isfinite(value) ? std::string(" ") + std::string(below) : " is not a finite number"));
  }
  return std::nullopt;
}

// An agent count, of the agents argument or of --agents: a whole number
// greater than zero. `why` receives the reason when it is not, and
// `complaint` what is wrong in words.
std::optional<int> agent_count(std::string_view text, UsageReason& why, std::string_view& complaint) {
  int v = 0;
  if (read_int_text(text, v) != 0) {
    why = UsageReason::unreadable;
    complaint = unreadable_whole(text, "is not greater than zero");
    return std::nullopt;
  }
  if (!is_valid_agent_count(v)) {
    why = UsageReason::out_of_range;
    complaint = "is not greater than zero";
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

// "runtime, agents and rate": the positional arguments from `first` to rate.
std::string missing_names(std::size_t first) {
  std::string names;
  for (std::size_t i = first; i < 4; ++i) {
    if (i > first) names += i == 3 ? " and " : ", ";
    names += kPositionalNames[i];
  }
  return names + (first == 3 ? " is missing" : " are missing");
}

// The positional arguments, read as one captured text.
std::optional<UsageFault> read_positional(int argc, const char* const* argv, CommandLine& cmd) {
  std::string buffer = command_line_text(argc, argv, kCommandLineLength);
  if (is_blank(buffer)) return fault(UsageReason::no_arguments, {}, "too few arguments: " + missing_names(0));
  // The text as typed, beside the one whose quoted blanks are protected: a
  // field of the one is the same stretch of the other, where a blank inside
  // quotes is a blank again and a byte equal to the protected blank is itself.
  const std::string typed = buffer;
  protect_quoted_blanks(buffer);

  std::array<FieldPos, 6> pos{};
  if (split_line_fields(6, buffer, pos) == 0) {
    return fault(UsageReason::too_many_arguments, {},
                 "too many arguments: " + quoted(field_text(typed, pos[5])) + " follows itn_override " +
                     quoted(field_text(typed, pos[4])));
  }
  cmd.cost.itn_override = kNoItnOverride;
  if (split_line_fields(5, buffer, pos) == 0) {
    const std::string_view text = field_text(buffer, pos[4]);
    const std::string_view typed_text = field_text(typed, pos[4]);
    const std::string named = "itn_override " + quoted(typed_text);
    int v = 0;
    if (read_int_text(text, v) != 0) {
      return fault(UsageReason::unreadable, kPositionalNames[4], typed_text,
                   named + " " + std::string(unreadable_whole(text, "is below zero")));
    }
    if (!is_valid_itn_override(v)) {
      return fault(UsageReason::out_of_range, kPositionalNames[4], typed_text, named + " is below zero");
    }
    cmd.cost.itn_override = v;
  }
  if (split_line_fields(4, buffer, pos) != 0) {
    const auto found = static_cast<std::size_t>(count_fields(buffer));
    // Text that holds no field at all holds only blanks, commas and quotes.
    if (found == 0) {
      return fault(UsageReason::missing, kPositionalNames[0],
                   "casename is missing: the arguments hold only blanks, commas and quotes");
    }
    // A quote left open makes one argument of all that follows it.
    const auto quotes = std::count_if(typed.begin(), typed.end(), [](char c) { return c == '"' || c == '\''; });
    return fault(UsageReason::missing, kPositionalNames[found],
                 "too few arguments: " + missing_names(found) +
                     (quotes % 2 != 0 ? " (a quote is left open: all after it is one argument)" : ""));
  }

  // The case name as typed: a byte equal to the protected blank (the lead
  // byte of a letter in UTF-8) stays in the name.
  std::string_view name = field_text(typed, pos[0]);
  cmd.casename.assign(name.substr(0, std::min(name.size(), kCaseNameLength)));
  if (auto f = read_real(field_text(buffer, pos[1]), field_text(typed, pos[1]), 1, is_valid_runtime,
                         "is not greater than zero", cmd.cost.runtime)) {
    return f;
  }
  const std::string_view agents = field_text(buffer, pos[2]);
  UsageReason why{};
  std::string_view complaint;
  if (const std::optional<int> n = agent_count(agents, why, complaint)) {
    cmd.cost.agents = *n;
  } else {
    const std::string_view typed_agents = field_text(typed, pos[2]);
    return fault(why, kPositionalNames[2], typed_agents, "agents " + quoted(typed_agents) + " " + std::string(complaint));
  }
  if (auto f = read_real(field_text(buffer, pos[3]), field_text(typed, pos[3]), 3, is_valid_rate, "is below zero",
                         cmd.cost.rate)) {
    return f;
  }
  return std::nullopt;
}

bool is_one_of(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// An argument that reads as an attempt at an option: "--" and a word, or "-"
// and a letter.
bool looks_like_option(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  const char c = arg[1];
  return c == '-' ? arg.size() > 2 : (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The refusal of a command line whose positional arguments hold an option:
// an option word after the options or a command that stands alone, which no
// positional argument can be; or an unknown option, said only where it is the
// cause: without it (and the value of --agents) the arguments read, or none
// are left. An argument such as "-case" before a bad run time is a case name.
std::optional<std::string> misplaced_option(std::span<const char* const> positional) {
  std::vector<const char*> rest{"vcost_mx"};
  std::optional<std::string_view> unknown;
  bool unmistakable = true;  // every one dropped is "--word" or "-x"
  for (const char* const a : positional) {
    const std::string_view arg = a != nullptr ? a : "";
    if (is_one_of(arg, kOptionWords)) return "option " + std::string(arg) + " must stand before casename";
    if (is_one_of(arg, kAloneWords)) return "option " + std::string(arg) + " must be given alone";
    if (!looks_like_option(arg)) {
      rest.push_back(a);
      continue;
    }
    if (!unknown) unknown = arg;
    unmistakable = unmistakable && (arg.starts_with("--") || arg.size() == 2);
  }
  if (!unknown) return std::nullopt;
  CommandLine scratch;
  const std::optional<UsageFault> without = read_positional(static_cast<int>(rest.size()), rest.data(), scratch);
  if (without && !(without->reason == UsageReason::no_arguments && unmistakable)) return std::nullopt;
  return "unknown option " + quoted(*unknown);
}

}  // namespace

std::string usage_text(const UsageFault& fault) {
  std::string text(kUsageText);
  const bool option = fault.argument.starts_with("--");
  if (fault.reason != UsageReason::help && !option) return text;
  text += kOptionsText;
  if (fault.reason == UsageReason::help) {
    text += kAloneText;
    return text;
  }
  text += '\n';
  text += wrap_message(format_message(option_fault_template(fault.reason),
                                      {{"option", fault.argument}, {"value", fault.value.value_or("")}}));
  return text;
}

std::string_view usage_reason_name(UsageReason reason) {
  // In the order of the enumeration.
  static constexpr std::array<std::string_view, 7> kNames = {
      "help", "no_arguments", "too_many_arguments", "missing", "unreadable", "out_of_range", "repeated"};
  return kNames[static_cast<std::size_t>(reason)];
}

std::optional<std::vector<int>> read_agent_counts(std::string_view text, UsageReason& why, std::string* refusal) {
  const std::string whole = quoted(text);
  // The entry at fault, named within the whole value when it is a part of it.
  const auto entry_fault = [&](std::string_view entry, std::string_view complaint) {
    if (refusal == nullptr) return;
    if (is_blank(entry)) {
      *refusal = is_blank(text) ? std::string("the value is empty") : whole + " has an empty entry";
    } else if (entry.size() == text.size()) {
      *refusal = whole + " " + std::string(complaint);
    } else {
      *refusal = quoted(entry) + " in " + whole + " " + std::string(complaint);
    }
  };
  std::vector<int> counts;
  std::string_view complaint;
  why = UsageReason::out_of_range;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view from_text = text.substr(0, colon);
    const auto from = agent_count(from_text, why, complaint);
    if (!from) {
      entry_fault(from_text, complaint);
      return std::nullopt;
    }
    const std::string_view to_text = text.substr(colon + 1);
    const auto to = agent_count(to_text, why, complaint);
    if (!to) {
      entry_fault(to_text, complaint);
      return std::nullopt;
    }
    if (*from > *to) {
      if (refusal != nullptr) {
        *refusal = whole + " runs backwards: " + format_int(*from) + " is above " + format_int(*to);
      }
      return std::nullopt;
    }
    if (static_cast<std::size_t>(*to - *from) >= kMaxPlannedCounts) {
      if (refusal != nullptr) *refusal = whole + " holds more than 100000 counts";
      return std::nullopt;
    }
    for (long long n = *from; n <= *to; ++n) counts.push_back(static_cast<int>(n));
    return counts;
  }
  for (std::string_view rest = text;;) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const auto n = agent_count(rest.substr(0, comma), why, complaint);
    if (!n) {
      entry_fault(rest.substr(0, comma), complaint);
      return std::nullopt;
    }
    counts.push_back(*n);
    if (counts.size() > kMaxPlannedCounts) {
      if (refusal != nullptr) *refusal = "the list holds more than 100000 counts";
      return std::nullopt;
    }
    if (comma == rest.size()) break;
    rest.remove_prefix(comma + 1);
  }
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

std::optional<UsageFault> read_command_line(int argc, const char* const* argv, CommandLine& cmd) {
  Options& opt = cmd.options;
  std::optional<UsageFault> option_fault;
  const auto twice = [&](std::string_view option, std::optional<std::string_view> value = std::nullopt) {
    if (option_fault) return;
    option_fault = fault(UsageReason::repeated, option, "option " + std::string(option) + " is given twice");
    if (value) option_fault->value = std::string(*value);
  };
  bool agents_given = false;
  int k = 1;
  for (; k < argc && argv[k] != nullptr; ++k) {
    const std::string_view word = argv[k];
    if (word == "--help") {
      opt.help = true;
    } else if (word == "--json") {
      if (opt.json) twice("--json");
      opt.json = true;
    } else if (word == "--all-faults") {
      if (opt.all_faults) twice("--all-faults");
      opt.all_faults = true;
    } else if (word == "--agents") {
      if (k + 1 >= argc || argv[k + 1] == nullptr) {
        if (!option_fault) {
          option_fault = fault(UsageReason::missing, "--agents",
                               "option --agents needs a value: FROM:TO or a comma list of agent counts");
        }
        continue;
      }
      const std::string_view value = argv[++k];
      if (agents_given) twice("--agents", value);
      agents_given = true;
      opt.agents_text = value;
      UsageReason why{};
      std::string refusal;
      if (auto counts = read_agent_counts(value, why, &refusal)) {
        opt.planned_agents = std::move(*counts);
      } else if (!option_fault) {
        option_fault = fault(why, "--agents", value, "option --agents: " + refusal);
      }
    } else {
      break;
    }
  }
  if (opt.help) return UsageFault{UsageReason::help, {}, std::nullopt, {}};
  if (option_fault) return option_fault;

  // The positional arguments as a command line of their own.
  std::vector<const char*> rest{argc > 0 ? argv[0] : "vcost_mx"};
  for (int j = k; j < argc; ++j) rest.push_back(argv[j]);
  std::optional<UsageFault> f = read_positional(static_cast<int>(rest.size()), rest.data(), cmd);
  if (f) {
    if (std::optional<std::string> misplaced = misplaced_option(std::span(rest).subspan(1))) {
      f->refusal = std::move(*misplaced);
    }
  }
  return f;
}

}  // namespace vcost
