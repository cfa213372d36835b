// A command line that is not accepted prints the usage text on standard
// output, exactly as ever (with the options and a message naming the option
// for a bad option), and one line on standard error saying what was not
// accepted and why: the first reason only. Each row runs the real program
// with its arguments in a folder without control files.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_tables/program_under_test.h"

namespace vcost::testing_support {
namespace {

// The start of standard output that each refused row expects; a row itself holds only what comes
// after this text.
const std::string kBannerAndUsage = testing_support::kExpectedBanner + testing_support::kExpectedUsage;

// Begins with a line feed because it is appended straight to the usage text. Only the rows of
// kOptionValues expect it: the unknown and misplaced options in kOptionPlaces get the usage text
// alone.
const std::string kOptions =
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

// The message of a bad --agents list, wrapped as printed.
std::string bad_list(const std::string& value) {
  // The blank before the first line feed is part of the expected text. Trimming it would fail the
  // rows built on this function, since the whole output is compared.
  return "\n The --agents option needs FROM:TO or a comma list of whole numbers greater \n"
         " than zero (at most 100000 counts), not \"" +
         value + "\".\n";
}

// The tables fill rows by position, and after_usage and error_line are both strings, so swapping
// the two compiles and only shows up as a failing row.
struct Refusal {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* name;
  // Each string is one argument as the program receives it. The program splits further at commas
  // by itself, so the single argument "case,10,8" counts as three.
  std::vector<std::string> args;
  // What follows the usage text on standard output: nothing for a bad
  // positional argument; the options and the message for a bad option.
  std::string after_usage;
  // Given without the "vcost_mx: " prefix and the closing line feed, which the test adds.
  std::string error_line;
};

// GoogleTest finds this overload through the namespace of Refusal; without it a failing row would
// be shown as raw bytes instead of by its name.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

struct Streams {
  std::string out;
  std::string err;
};

// Unlike output_on, this writes no case.vrn into the folder and keeps standard error too, which
// the refusal tests need.
Streams run_in_empty_folder(const std::vector<std::string>& args) {
  const ScratchFolder folder("vcost_refused");
  // The program's path is read here, while a test runs, because main stores it only after the
  // tables of this file have been initialized.
  const platform::ProgramRun run = platform::run_program(program_under_test(), args, folder.path().string());
  // A failed start is reported as text in `out` with an empty `err`. A refusal row then fails with
  // the cause in its message, as its expected error line is never empty.
  if (!run.started) return {"(the program did not start)", ""};
  // A refused command line is expected to end with status 0; with any other status the row sees
  // this note instead of the program's output.
  if (run.exit_status != 0) return {"(exit status " + std::to_string(run.exit_status) + ")", ""};
  return {system_line_ends_removed(run.output), system_line_ends_removed(run.errors)};
}

class RefusedCommandLine : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommandLine, PrintsTheUsageTextAndSaysWhyOnStandardError) {
  const Refusal& r = GetParam();
  const Streams got = run_in_empty_folder(r.args);
  // Both streams are compared whole, so a second reason or a stray line on either one fails the
  // row.
  EXPECT_EQ(got.out, kBannerAndUsage + r.after_usage);
  EXPECT_EQ(got.err, "vcost_mx: " + r.error_line + "\n");
}

// Arguments are counted after splitting, not as passed. In QuoteLeftOpen four strings are passed,
// but the open quote draws "10", "8" and "0.5" into the case name, so three arguments are reported
// missing. In OnlySeparators nothing is left after splitting, which gets a reason of its own
// instead of a list of missing arguments.
const Refusal kCounts[] = {
    {"NoArguments", {}, "", "too few arguments: casename, runtime, agents and rate are missing"},
    {"CaseNameAlone", {"case"}, "", "too few arguments: runtime, agents and rate are missing"},
    {"NoAgents", {"case", "10"}, "", "too few arguments: agents and rate are missing"},
    {"NoRate", {"case", "10", "8"}, "", "too few arguments: rate is missing"},
    {"NoRateWithCommas", {"case,10,8"}, "", "too few arguments: rate is missing"},
    {"OnlySeparators", {",", "\"\""}, "", "casename is missing: the arguments hold only blanks, commas and quotes"},
    {"QuoteLeftOpen", {"\"my case", "10", "8", "0.5"}, "",
     "too few arguments: runtime, agents and rate are missing (a quote is left open: all after it is one argument)"},
    {"SixArguments", {"case", "10", "8", "0.5", "3", "x"}, "", "too many arguments: \"x\" follows itn_override \"3\""},
};
INSTANTIATE_TEST_SUITE_P(ArgumentCount, RefusedCommandLine, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// Run time and agents must be above zero, while rate and itn_override may be zero and are refused
// only below it. The 32-bit rows pass the bound: 2147483648 is one more than the largest value
// accepted. In RateWithCommaAndCurrency the comma makes five arguments, so 0 becomes the rate and
// "5 €" is taken as itn_override. A line feed is shown as \x0A, which keeps the error on one line.
const Refusal kValues[] = {
    {"RunTimeWithUnit", {"case", "10m", "8", "0.5"}, "", "run time \"10m\" is not a number"},
    {"RunTimeWithBlank", {"case", "10 min", "8", "0.5"}, "", "run time \"10 min\" is not a number"},
    {"RunTimeWithLineFeed", {"case", "10\n", "8", "0.5"}, "", "run time \"10\\x0A\" is not a number"},
    {"RunTimeZero", {"case", "0", "8", "0.5"}, "", "run time \"0\" is not greater than zero"},
    {"RunTimeInfinite", {"case", "inf", "8", "0.5"}, "", "run time \"inf\" is not a finite number"},
    {"AgentsWithPoint", {"case", "10", "4.5", "0.5"}, "", "agents \"4.5\" is not a whole number"},
    {"AgentsZero", {"case", "10", "0", "0.5"}, "", "agents \"0\" is not greater than zero"},
    {"AgentsBeyond32Bits", {"case", "10", "2147483648", "0.5"}, "",
     "agents \"2147483648\" is too large (at most 2147483647)"},
    {"RateNegative", {"case", "10", "8", "-1"}, "", "rate \"-1\" is below zero"},
    {"RateNotANumber", {"case", "10", "8", "nan"}, "", "rate \"nan\" is not a finite number"},
    // A blank inside an argument keeps it one argument; a comma still separates.
    {"RateWithCommaAndCurrency", {"case", "10", "8", "0,5 €"}, "", "itn_override \"5 €\" is not a whole number"},
    {"OverrideWithPoint", {"case", "10", "8", "0.5", "2.5"}, "", "itn_override \"2.5\" is not a whole number"},
    {"OverrideNegative", {"case", "10", "8", "0.5", "-1"}, "", "itn_override \"-1\" is below zero"},
    {"OverrideBeyond32Bits", {"case", "10", "8", "0.5", "9999999999"}, "",
     "itn_override \"9999999999\" is too large (at most 2147483647)"},
    // The first fault in the order the arguments are checked: itn_override
    // first, then the count, then run time, agents and rate.
    {"OverrideBeforeRunTime", {"case", "x", "8", "0.5", "y"}, "", "itn_override \"y\" is not a whole number"},
    {"RunTimeBeforeRate", {"case", "x", "8", "y"}, "", "run time \"x\" is not a number"},
};
INSTANTIATE_TEST_SUITE_P(ArgumentValue, RefusedCommandLine, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// An option in the wrong place is named as such even where another reason would fit: --all-faults
// in place of the rate is not reported as a missing rate, and --agents 4 after a full run is not
// reported as too many arguments.
const Refusal kOptionPlaces[] = {
    {"JsonAfterTheRun", {"case", "10", "8", "0.5", "--json"}, "", "option --json must stand before casename"},
    {"AllFaultsInPlaceOfTheRate", {"case", "10", "8", "--all-faults"}, "",
     "option --all-faults must stand before casename"},
    {"AgentsAfterTheRun", {"case", "10", "8", "0.5", "--agents", "4"}, "",
     "option --agents must stand before casename"},
    {"HelpAfterCaseName", {"case", "--help"}, "", "option --help must stand before casename"},
    {"VersionWithAnOption", {"--all-faults", "--version"}, "", "option --version must be given alone"},
    {"LanguageServerWithACase", {"--lsp", "case"}, "", "option --lsp must be given alone"},
    {"UnknownLongOption", {"--jsn", "case", "10", "8", "0.5"}, "", "unknown option \"--jsn\""},
    {"UnknownShortOptionAlone", {"-h"}, "", "unknown option \"-h\""},
    {"UnknownOptionAfterTheRun", {"case", "10", "8", "0.5", "-v"}, "", "unknown option \"-v\""},
    // A case name may begin with "-": the bad rate is the reason.
    {"DashCaseNameWithBadRate", {"-case", "10", "8", "abc"}, "", "rate \"abc\" is not a number"},
};
INSTANTIATE_TEST_SUITE_P(OptionPlace, RefusedCommandLine, testing::ValuesIn(kOptionPlaces),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The two streams word a fault differently: standard output quotes the whole list, while standard
// error narrows it to the entry at fault, such as "x" in "4,x". The range 1:100001 holds 100001
// counts, one above the limit.
const Refusal kOptionValues[] = {
    {"AllFaultsTwice", {"--all-faults", "--all-faults", "case", "10", "8", "0.5"},
     kOptions + "\n The --all-faults option is given twice.\n", "option --all-faults is given twice"},
    {"AgentsTwice", {"--agents", "4", "--agents", "8", "case", "10", "8", "0.5"},
     kOptions + "\n The --agents option is given twice.\n", "option --agents is given twice"},
    {"AgentsWithoutValue", {"--agents"},
     kOptions + "\n The --agents option needs a list of agent counts: FROM:TO or a comma list.\n",
     "option --agents needs a value: FROM:TO or a comma list of agent counts"},
    {"AgentsListWithWord", {"--agents", "4,x", "case", "10", "8", "0.5"}, kOptions + bad_list("4,x"),
     "option --agents: \"x\" in \"4,x\" is not a whole number"},
    {"AgentsWord", {"--agents", "many", "case", "10", "8", "0.5"}, kOptions + bad_list("many"),
     "option --agents: \"many\" is not a whole number"},
    {"AgentsRangeBackwards", {"--agents", "5:1", "case", "10", "8", "0.5"}, kOptions + bad_list("5:1"),
     "option --agents: \"5:1\" runs backwards: 5 is above 1"},
    {"AgentsRangeFromZero", {"--agents", "0:3", "case", "10", "8", "0.5"}, kOptions + bad_list("0:3"),
     "option --agents: \"0\" in \"0:3\" is not greater than zero"},
    {"AgentsRangeTooLong", {"--agents", "1:100001", "case", "10", "8", "0.5"}, kOptions + bad_list("1:100001"),
     "option --agents: \"1:100001\" holds more than 100000 counts"},
    {"AgentsListWithEmptyEntry", {"--agents", "4,,8", "case", "10", "8", "0.5"}, kOptions + bad_list("4,,8"),
     "option --agents: \"4,,8\" has an empty entry"},
    {"AgentsEmpty", {"--agents", "", "case", "10", "8", "0.5"}, kOptions + bad_list(""),
     "option --agents: the value is empty"},
    // The first option at fault is the one named.
    {"FirstOptionFaultNamed", {"--agents", "0", "--all-faults", "--all-faults", "case", "10", "8", "0.5"}, kOptions + bad_list("0"),
     "option --agents: \"0\" is not greater than zero"},
};
INSTANTIATE_TEST_SUITE_P(OptionValue, RefusedCommandLine, testing::ValuesIn(kOptionValues),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// What is accepted says nothing on standard error: help, the version, and a
// run whose control file cannot be opened.
TEST(AcceptedCommandLine, WritesNothingOnStandardError) {
  // The last entry pairs with DashCaseNameWithBadRate: the same case name "-case" is accepted once
  // the rate is a number. No list may be empty, since front() labels the failures.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {"--json", "case", "10", "8", "0.5"}, {"-case", "10", "8", "0.5"}}) {
    const Streams got = run_in_empty_folder(args);
    EXPECT_FALSE(got.out.empty()) << args.front();
    EXPECT_EQ(got.err, "") << args.front();
  }
}

}  // namespace
}  // namespace vcost::testing_support
