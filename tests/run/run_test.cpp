/*
 * Runs the command-line driver inside the test process, catches its output in a string stream and
 * compares the whole text. A refused command line must print the banner and the usage. An accepted
 * one goes on to a control file that cannot be opened, so the failure message shows which file
 * name was built from the arguments. The return value must be 0 in both cases, so acceptance can
 * be told from the text alone.
 */
#include "cli/run.h"
#include "output/messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_output.h"

namespace vcost {
namespace {

const std::string& kBanner = testing_support::kExpectedBanner;
const std::string& kUsage = testing_support::kExpectedUsage;

// Puts a program name in front, since the arguments proper start at index 1 of argv. The pointers
// belong to the strings in `args`, which must live until the driver returns.
std::string run(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"vcost_mx"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  EXPECT_EQ(run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out), 0);
  return out.str();
}

// The name goes in as given, so a row whose file name holds a blank brings the quotation marks
// itself.
std::string open_failure(const std::string& quoted) {
  return kBanner + "\n Cannot open VORN control file " + quoted + ".\n";
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string expected;
  // GoogleTest finds this by argument-dependent lookup and shows just the row's name when a case
  // fails.
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

// Numbers may take exponent forms: "1d1" is a runtime of 10 and "5-1" a rate of 0.5. One ".vrn" in
// any letter case is taken off the name and a lower-case one put back, so "nocase.vrn.vrn" comes
// out unchanged.
TEST_P(CommandLineTest, PrintsExactly) { EXPECT_EQ(run(GetParam().args), GetParam().expected); }

// None of these control files exists, so an accepted command line ends at
// the open failure, which names the file the driver built.
INSTANTIATE_TEST_SUITE_P(
    Driver, CommandLineTest,
    ::testing::Values(
        CommandCase{"no_arguments", {}, kBanner + kUsage},
        CommandCase{"six_arguments", {"nocase", "10", "4", "1", "2", "3"}, kBanner + kUsage},
        CommandCase{"six_fields_in_one_argument", {"nocase,10,4,1,2,3"}, kBanner + kUsage},
        CommandCase{"three_arguments", {"nocase", "10", "4"}, kBanner + kUsage},
        CommandCase{"runtime_zero", {"nocase", "0", "4", "1"}, kBanner + kUsage},
        CommandCase{"runtime_not_a_number", {"nocase", "ten", "4", "1"}, kBanner + kUsage},
        CommandCase{"agents_zero", {"nocase", "10", "0", "1"}, kBanner + kUsage},
        CommandCase{"agents_with_point", {"nocase", "10", "4.5", "1"}, kBanner + kUsage},
        CommandCase{"agents_beyond_32_bits", {"nocase", "10", "2147483648", "1"}, kBanner + kUsage},
        CommandCase{"rate_negative", {"nocase", "10", "4", "-0.5"}, kBanner + kUsage},
        CommandCase{"runtime_infinite", {"nocase", "inf", "4", "1"}, kBanner + kUsage},
        CommandCase{"runtime_nan", {"nocase", "nan", "4", "1"}, kBanner + kUsage},
        CommandCase{"rate_infinite", {"nocase", "10", "4", "infinity"}, kBanner + kUsage},
        CommandCase{"rate_nan", {"nocase", "10", "4", "nan"}, kBanner + kUsage},
        CommandCase{"override_negative", {"nocase", "10", "4", "1", "-1"}, kBanner + kUsage},
        CommandCase{"override_not_integer", {"nocase", "10", "4", "1", "2.5"}, kBanner + kUsage},
        CommandCase{"rate_zero_accepted", {"nocase", "10", "4", "0"}, open_failure("nocase.vrn")},
        CommandCase{"override_zero_accepted", {"nocase", "10", "4", "1", "0"}, open_failure("nocase.vrn")},
        CommandCase{"comma_separated_single_argument", {"nocase,10,4,0.5"}, open_failure("nocase.vrn")},
        CommandCase{"exponent_forms_accepted", {"nocase", "1d1", "4", "5-1"}, open_failure("nocase.vrn")},
        CommandCase{"upper_case_extension_stripped", {"NOCASE.VRN", "10", "4", "1"}, open_failure("NOCASE.vrn")},
        CommandCase{"mixed_case_extension_stripped", {"nocase.Vrn", "10", "4", "1"}, open_failure("nocase.vrn")},
        CommandCase{"only_one_extension_stripped", {"nocase.vrn.vrn", "10", "4", "1"},
                    open_failure("nocase.vrn.vrn")},
        CommandCase{"other_extension_kept", {"my.case", "10", "4", "1"}, open_failure("my.case.vrn")},
        CommandCase{"short_name_never_matches", {"vrn", "10", "4", "1"}, open_failure("vrn.vrn")},
        CommandCase{"extension_alone_leaves_empty_base", {".vrn", "10", "4", "1"}, open_failure(".vrn")},
        CommandCase{"blank_in_name_quoted", {"my case", "10", "4", "1"}, open_failure("\"my case.vrn\"")},
        CommandCase{"quoted_name_in_one_argument", {"\"my case\",10,4,1"}, open_failure("\"my case.vrn\"")}),
    [](const auto& info) { return std::string(info.param.name); });

// The 198 letters and ".vrn" would make 202 characters; the cut at 200 leaves room for ".v".
TEST(ControlFileName, LongNameIsCutAt200WithTheExtensionFittingIn) {
  const std::string name(198, 'a');
  std::ostringstream want;
  // The expected text goes through write_message, so that the layout of so long a message is not
  // under test, just the name. The last point ends the sentence and is no part of the name.
  write_message("Cannot open VORN control file " + name + ".v.", want);
  EXPECT_EQ(run({name, "10", "4", "1"}), kBanner + want.str());
}

}  // namespace
}  // namespace vcost
