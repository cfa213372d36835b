/*
 * Checks how a command line is read: which argument is blamed and why, and what a sound line
 * leaves in CommandLine. Both fault tables run through one parameterised test, which calls read()
 * to put the program name in front of the arguments and then compares the returned fault with the
 * row. Rows without a fault show only that the line is accepted. The separate tests look at stored
 * values, at the counts a range expands to and at the defaults.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vcost {
namespace {

// The value is optional because no value and an empty one are different faults: "--agents" at the
// end of the line expects nullopt, while "--agents" followed by an empty string expects "".
struct Fault {
  UsageReason reason;
  std::string argument;
  std::optional<std::string> value;
};

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<Fault> fault;  // nothing: the command line is read
  // Makes gtest print a failing row by its name instead of dumping the bytes of the struct.
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

// The pointers in argv point into the strings of args, so args has to outlive the call. No null
// pointer closes the array; the count passed along is what marks its end.
std::optional<UsageFault> read(const std::vector<std::string>& args, CommandLine& cmd) {
  std::vector<const char*> argv{"vcost_mx"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return read_command_line(static_cast<int>(argv.size()), argv.data(), cmd);
}

class CommandLineFaultTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineFaultTest, NamesTheArgumentAtFault) {
  const ParseCase& c = GetParam();
  CommandLine cmd;
  const std::optional<UsageFault> got = read(c.args, cmd);
  // A fault on one side only ends the test here, so after the early return below both optionals
  // hold a value and can be dereferenced.
  ASSERT_EQ(got.has_value(), c.fault.has_value());
  if (!got) return;
  // Compared by name, so that a mismatch is reported in words.
  EXPECT_EQ(usage_reason_name(got->reason), usage_reason_name(c.fault->reason));
  EXPECT_EQ(got->argument, c.fault->argument);
  EXPECT_EQ(got->value, c.fault->value);
}

using R = UsageReason;
const std::vector<std::string> kRun = {"case", "10", "8", "0.5"};
// Puts the options in front of the run, since they are recognised only there: with({"--json"})
// gives --json case 10 8 0.5.
std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& rest = kRun) {
  options.insert(options.end(), rest.begin(), rest.end());
  return options;
}

// A range is limited by how many counts it holds: 1:100000 holds 100000 and passes, 2:100002 holds
// 100001 and fails. A whole number below 1 is out of range, but 2147483648 does not fit an int and
// is unreadable. In capitals, "--JSON" becomes the case name and moves each field up by one, so
// "case" lands in the run time and 0.5 in itn_override; the fault expected is the one in
// itn_override, although the run time is no number either.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineFaultTest,
    ::testing::Values(
        ParseCase{"help_alone", {"--help"}, Fault{R::help, "", std::nullopt}},
        ParseCase{"help_wins_over_a_sound_run", with({"--json", "--help"}), Fault{R::help, "", std::nullopt}},
        ParseCase{"help_wins_over_a_bad_option", with({"--agents", "0", "--help"}), Fault{R::help, "", std::nullopt}},
        ParseCase{"json_before_the_run", with({"--json"}), std::nullopt},
        ParseCase{"options_in_either_order", with({"--agents", "1:4", "--json"}), std::nullopt},
        ParseCase{"json_twice", with({"--json", "--json"}), Fault{R::repeated, "--json", std::nullopt}},
        ParseCase{"agents_twice", with({"--agents", "2", "--agents", "3"}), Fault{R::repeated, "--agents", "3"}},
        ParseCase{"agents_without_value", {"--agents"}, Fault{R::missing, "--agents", std::nullopt}},
        ParseCase{"range_backwards", with({"--agents", "5:1"}), Fault{R::out_of_range, "--agents", "5:1"}},
        ParseCase{"range_from_zero", with({"--agents", "0:3"}), Fault{R::out_of_range, "--agents", "0:3"}},
        ParseCase{"range_not_a_number", with({"--agents", "1:x"}), Fault{R::unreadable, "--agents", "1:x"}},
        ParseCase{"range_with_a_point", with({"--agents", "1:4.5"}), Fault{R::unreadable, "--agents", "1:4.5"}},
        ParseCase{"range_of_two_colons", with({"--agents", "1:2:3"}), Fault{R::unreadable, "--agents", "1:2:3"}},
        ParseCase{"range_of_100000", with({"--agents", "1:100000"}), std::nullopt},
        ParseCase{"range_beyond_100000", with({"--agents", "2:100002"}), Fault{R::out_of_range, "--agents", "2:100002"}},
        ParseCase{"list_with_empty_entry", with({"--agents", "4,,8"}), Fault{R::unreadable, "--agents", "4,,8"}},
        ParseCase{"list_with_trailing_comma", with({"--agents", "4,8,"}), Fault{R::unreadable, "--agents", "4,8,"}},
        ParseCase{"list_with_negative", with({"--agents", "4,-8"}), Fault{R::out_of_range, "--agents", "4,-8"}},
        ParseCase{"largest_count", with({"--agents", "2147483647"}), std::nullopt},
        ParseCase{"count_beyond_32_bits", with({"--agents", "2147483648"}),
                  Fault{R::unreadable, "--agents", "2147483648"}},
        ParseCase{"empty_value", with({"--agents", ""}), Fault{R::unreadable, "--agents", ""}},
        // Option words are exact and stand before the run; anything else is positional.
        ParseCase{"option_after_the_run", with({}, {"case", "10", "8", "0.5", "--json"}),
                  Fault{R::unreadable, "itn_override", "--json"}},
        ParseCase{"option_word_in_capitals", with({"--JSON"}), Fault{R::unreadable, "itn_override", "0.5"}},
        ParseCase{"option_with_equals_is_a_case_name", {"--agents=4", "10", "8", "0.5"}, std::nullopt},
        ParseCase{"case_name_with_a_dash", {"-case", "10", "8", "0.5"}, std::nullopt},
        ParseCase{"options_then_comma_fields", with({"--json"}, {"case,10,8,0.5"}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// At most five fields are taken, and the first absent one is named: "case" alone lacks runtime,
// "case 10 4" lacks rate. The words inf and nan do read as numbers, so they are out of range and
// not unreadable. A point in an integer field makes it unreadable.
INSTANTIATE_TEST_SUITE_P(
    Positional, CommandLineFaultTest,
    ::testing::Values(ParseCase{"nothing", {}, Fault{R::no_arguments, "", std::nullopt}},
                      ParseCase{"only_options", {"--json"}, Fault{R::no_arguments, "", std::nullopt}},
                      ParseCase{"six_fields", {"case", "1", "2", "3", "4", "5"},
                                Fault{R::too_many_arguments, "", std::nullopt}},
                      ParseCase{"no_runtime", {"case"}, Fault{R::missing, "runtime", std::nullopt}},
                      ParseCase{"no_rate", {"case", "10", "4"}, Fault{R::missing, "rate", std::nullopt}},
                      ParseCase{"runtime_zero", {"case", "0", "4", "1"}, Fault{R::out_of_range, "runtime", "0"}},
                      ParseCase{"runtime_word", {"case", "ten", "4", "1"}, Fault{R::unreadable, "runtime", "ten"}},
                      ParseCase{"runtime_infinite", {"case", "inf", "4", "1"}, Fault{R::out_of_range, "runtime", "inf"}},
                      ParseCase{"agents_with_point", {"case", "10", "4.5", "1"}, Fault{R::unreadable, "agents", "4.5"}},
                      ParseCase{"agents_zero", {"case", "10", "0", "1"}, Fault{R::out_of_range, "agents", "0"}},
                      ParseCase{"rate_negative", {"case", "10", "4", "-1"}, Fault{R::out_of_range, "rate", "-1"}},
                      ParseCase{"rate_nan", {"case", "10", "4", "nan"}, Fault{R::out_of_range, "rate", "nan"}},
                      ParseCase{"override_negative", {"case", "10", "4", "1", "-1"},
                                Fault{R::out_of_range, "itn_override", "-1"}},
                      ParseCase{"override_point", {"case", "10", "4", "1", "2.5"},
                                Fault{R::unreadable, "itn_override", "2.5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ReadsOptionsAndTheRun) {
  CommandLine cmd;
  // The result is an optional fault, so false means the line was read; otherwise the fields below
  // are not looked at.
  ASSERT_FALSE(read({"--json", "--agents", "32,8,4,8,16", "my case", "2.5", "7", "0", "3"}, cmd));
  EXPECT_TRUE(cmd.options.json);
  EXPECT_EQ(cmd.options.planned_agents, (std::vector<int>{4, 8, 16, 32})) << "in increasing order, each once";
  // The text stays as typed, with its order and the second 8, beside the sorted list.
  EXPECT_EQ(cmd.options.agents_text, "32,8,4,8,16");
  EXPECT_EQ(cmd.casename, "my case");
  EXPECT_EQ(cmd.cost.runtime, 2.5);
  EXPECT_EQ(cmd.cost.agents, 7);
  // A rate of zero is accepted, unlike a run time or agent count of zero.
  EXPECT_EQ(cmd.cost.rate, 0.0);
  EXPECT_EQ(cmd.cost.itn_override, 3);
}

TEST(CommandLine, RangeCountsEveryAgentCountOnce) {
  UsageReason why{};
  EXPECT_EQ(read_agent_counts("3:6", why), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(read_agent_counts("7:7", why), (std::vector<int>{7}));
  EXPECT_EQ(read_agent_counts(" 1 : 2 ", why), (std::vector<int>{1, 2})) << "blanks are ignored, as in any integer";
  // Exactly 100000 counts, ending at the largest int. A loop with an int counter that steps past
  // the last value before testing it would overflow here.
  const auto largest = read_agent_counts("2147383648:2147483647", why);
  ASSERT_TRUE(largest.has_value());
  EXPECT_EQ(largest->size(), kMaxPlannedCounts);
  EXPECT_EQ(largest->back(), 2147483647);
}

TEST(CommandLine, WithoutOptionsNothingIsPlanned) {
  CommandLine cmd;
  ASSERT_FALSE(read(kRun, cmd));
  EXPECT_FALSE(cmd.options.json);
  EXPECT_TRUE(cmd.options.planned_agents.empty());
  // The value that stands for no override. It cannot be confused with a typed one, because
  // negative overrides are refused.
  EXPECT_EQ(cmd.cost.itn_override, -9999);
}

}  // namespace
}  // namespace vcost
