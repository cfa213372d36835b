// Whole runs on control files too big to keep in the repository, or that
// cannot be files in it, and on numbers at and beyond every limit. Each file is written to a folder of its own and
// read by the run in-process; the whole output is compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "program_output.h"
#include "scratch_folder.h"

namespace vcost {
namespace {

namespace fs = std::filesystem;

const std::string& kBanner = testing_support::kExpectedBanner;

// Two parameters, two observations; "vcost_mx case 10 8 0.5" costs it.
const std::string kBase =
    "vcf\n"
    "* control data\n"
    "norestart estimation\n"
    "2 2 1 0 1\n"
    "1 1 single point 1 0 0\n"
    "10.0 -3.0 0.3 0.03 10\n"
    "10.0 10.0 0.001\n"
    "0.1\n"
    "30 0.005 4 4 0.005 4\n"
    "1 1 1\n"
    "* parameter groups\n"
    "g1 relative 0.01 0.0 switch 2.0 parabolic\n"
    "* parameter data\n"
    "k1 log factor 1.0 1e-3 1e3 g1 1.0 0.0\n"
    "k2 none factor 1.0 -1e3 1e3 g1 1.0 0.0\n"
    "* observation groups\n"
    "heads\n"
    "* observation data\n"
    "o1 10.0 1.0 heads\n"
    "o2 11.0 1.0 heads\n"
    "* model command line\n"
    "model.bat\n"
    "* model input/output\n"
    "model.tpl model.in\n"
    "model.ins model.out\n";

// The output for kBase with 8 agents; just the NOPTMAX line varies, as 8 iterations are costed for
// each value passed here. Idle agents are 8 less the runs in hand: 1 initial run leaves 7, 2
// Jacobian runs leave 6, 4 leave 4, and 8 upgrade runs leave 0. The costs fit 45.00 for each round
// of runs, which is 10 times 0.5 times 9, one more than the 8 agents. Eight iterations of a
// Jacobian and an upgrade round make 16 rounds, or 720.00, and the initial run adds a 17th for
// 765.00.
std::string report(const std::string& noptmax = "30") {
  return kBanner +
         " Estimated cost without mx starter file = $765.00\n"
         " Estimated cost with mx starter file    = $720.00\n"
         "\n"
         " Some specifications:-\n"
         "   VORN mode of operation                                     : estimation\n"
         "   Number of adjustable parameters                            : 2\n"
         "   Jacobian runs per itn before switch to higher order derivs : 2\n"
         "   Jacobian runs per itn after  switch to higher order derivs : 4\n"
         "   Parameter upgrade testing runs per iteration               : 8\n"
         "   Number of upgrade testing cycles per iteration             : 0\n"
         "   Number of iterations used for cost estimation              : 8\n"
         "   Number of iterations specified in VORN control file        : " +
         noptmax +
         "\n"
         "\n"
         " Possible idle agents per iteration (in units of model runs):-\n"
         "   Initial model run (if not using mx starter file)           : 7\n"
         "   Initial model run (if using mx starter file)               : 0\n"
         "   Fill Jacobian matrix before switch to higher order derivs  : 6\n"
         "   Fill Jacobian matrix after  switch to higher order derivs  : 4\n"
         "   Parameter upgrade testing                                  : 0\n";
}

// The error block around message lines already wrapped.
std::string error_block(const std::string& lines) {
  // The same line of stars opens and closes the block. The message goes in between unchanged, so
  // callers supply its leading blank and its final line feed.
  const std::string stars = " " + std::string(78, '*') + "\n";
  return kBanner + "\n" + stars + " Error condition prevents continued VCOST_MX execution:-\n\n" + lines + stars;
}

// For messages printed after the banner without the frame of stars.
std::string plain(const std::string& lines) { return kBanner + "\n" + lines; }

// Replaces the first match only, so callers add neighbouring text where a fragment occurs more
// than once. A fragment that is not found fails the test; otherwise a later edit of kBase could
// leave a case running on the unchanged file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The base file with line 2 of the control data declaring one equation
// and one secondary parameter defined by `equation`.
std::string with_equation(const std::string& equation) {
  return replaced(replaced(kBase, "2 2 1 0 1\n", "2 2 1 0 1 NEQUATION=1 NPARSEC=1\n"), "* parameter data\n",
                  "* parameter data\ns1 = " + equation + "\n");
}

// 10485760 bytes, over five thousand times the length at which a line is cut.
constexpr std::size_t kTenMegabytes = 10u << 20;

// A folder of its own for each test, made the working folder so that
// messages name the file as the user typed it.
class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<testing_support::ScratchFolder>("vcost_hostile", true);
    // An empty path means there is no folder to work in. After a fatal failure in SetUp gtest
    // skips the test body, so no file is written to some other folder.
    ASSERT_FALSE(folder_->path().empty());
  }
  void TearDown() override { folder_.reset(); }
  // Binary mode keeps line feeds and NUL bytes as they are on every platform. The stream is a
  // temporary that closes at the end of the statement, so the file is complete before a run reads
  // it. The name is relative and lands in the working folder.
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The default arguments are the ones the figures in report() belong to; other values need
  // another expected text.
  static std::string run(std::vector<std::string> args = {"case", "10", "8", "0.5"}) {
    std::vector<const char*> argv{"vcost_mx"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    // Zero is expected for refused control files too, so a test tells success from failure by the
    // text alone.
    EXPECT_EQ(run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out), 0);
    return out.str();
  }

 private:
  std::unique_ptr<testing_support::ScratchFolder> folder_;
};

// Both texts come from functions, so a file of ten megabytes is built when its own test runs and
// freed afterwards, instead of all of them being held from registration on.
struct HostileCase {
  const char* name;
  std::function<std::string()> control_file;
  std::function<std::string()> expected;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the parameter to the fixture by a second base, which leaves HostileInput usable for a plain
// TEST_F as well.
class HostileFile : public HostileInput, public ::testing::WithParamInterface<HostileCase> {};

// These become part of the test names, so they must be unique within a suite and hold only
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

TEST_P(HostileFile, PrintsExactly) {
  write("case.vrn", GetParam().control_file());
  EXPECT_EQ(run(), GetParam().expected());
}

// Lines are cut at 2000 characters, so a huge line costs neither memory nor
// time, and what lies beyond the cut is never seen.
INSTANTIATE_TEST_SUITE_P(
    HugeLines, HostileFile,
    ::testing::Values(
        HostileCase{"comment_line_of_ten_megabytes",
                    [] { return replaced(kBase, "* control data\n", "#" + std::string(kTenMegabytes, 'x') + "\n* control data\n"); },
                    [] { return report(); }},
        HostileCase{"first_line_of_ten_megabytes",
                    [] { return replaced(kBase, "vcf\n", "vcf" + std::string(kTenMegabytes, 'x') + "\n"); },
                    [] { return report(); }},
        HostileCase{"data_line_with_ten_megabytes_of_blanks_then_text",
                    [] {
                      // Both parameter lines end in "g1 1.0 0.0"; the header that follows picks
                      // the second, k2. The blanks push "junk" beyond the cut, so the line reads
                      // as it does in kBase.
                      return replaced(kBase, "g1 1.0 0.0\n* observation groups",
                                      "g1 1.0 0.0" + std::string(kTenMegabytes, ' ') + "junk\n* observation groups");
                    },
                    [] { return report(); }},
        HostileCase{"parameter_name_of_ten_megabytes",
                    [] { return replaced(kBase, "k2 none", std::string(kTenMegabytes, 'k') + " none"); },
                    [] { return error_block(" Insufficient entries on line 15 of file case.vrn.\n"); }},
        HostileCase{"file_of_one_line_of_ten_megabytes_without_line_feed",
                    [] { return "vcf " + std::string(kTenMegabytes, 'y'); },
                    [] {
                      // What is left after the cut still begins with "vcf", so the first check
                      // passes and the search for the section is what fails.
                      return error_block(
                          " Cannot find \"control data\" section header in VORN control file case.vrn.\n");
                    }},
        HostileCase{"ten_megabytes_of_line_feeds", [] { return "vcf\n" + std::string(kTenMegabytes, '\n'); },
                    [] {
                      // The first line is sound and the rest are empty, so the search runs through
                      // the whole file before it gives up.
                      return error_block(
                          " Cannot find \"control data\" section header in VORN control file case.vrn.\n");
                    }},
        HostileCase{"ten_megabytes_of_nul_bytes", [] { return std::string(kTenMegabytes, '\0'); },
                    [] { return error_block(" VORN control file case.vrn should begin with \"vcf\".\n"); }}),
    case_name);

// Equations far beyond the parser's limits: the line cut, the term limit,
// the length of the packed terms, and power chains longer than any fixed
// stack would hold.
INSTANTIATE_TEST_SUITE_P(
    Equations, HostileFile,
    ::testing::Values(
        HostileCase{"parentheses_ten_thousand_deep",
                    [] { return with_equation(std::string(10000, '(') + "k1" + std::string(10000, ')')); },
                    [] {
                      // The cut at 2000 leaves "s1 = " and 1995 opening parentheses. The name and
                      // all closing ones are gone, hence unbalanced.
                      return error_block(
                          " [Line 14 of VORN control file] Error in equation: unbalanced parantheses.\n");
                    }},
        HostileCase{"parentheses_nine_hundred_ninety_deep",
                    [] { return with_equation(std::string(990, '(') + "k1" + std::string(990, ')')); },
                    [] {
                      // This line has 5 + 990 + 2 + 990 = 1987 characters and escapes the cut. Its
                      // parentheses balance, so the limit on items is what stops it.
                      return error_block(
                          " [Line 14 of VORN control file] Error in equation: to many items in expression.\n");
                    }},
        HostileCase{"parentheses_one_hundred_forty_nine_deep",
                    [] { return with_equation(std::string(149, '(') + "k1" + std::string(149, ')')); },
                    [] { return report(); }},
        HostileCase{"three_thousand_unary_signs", [] { return with_equation(std::string(3000, '-') + "k1"); },
                    [] {
                      // The cut leaves 1995 signs and no name, and the count of items is reported
                      // before the missing operand.
                      return error_block(
                          " [Line 14 of VORN control file] Error in equation: to many items in expression.\n");
                    }},
        HostileCase{"unary_signs_whose_terms_outgrow_the_packed_text",
                    [] { return with_equation(std::string(150, '-') + "k1"); },
                    [] {
                      // As typed these are 151 items, fewer than the 299 of the 149 pairs of
                      // parentheses accepted above, so here the length of the packed terms is the
                      // limit that is met. A hundred signs still fit.
                      return error_block(" [Line 14 of VORN control file] Error in equation: equation is too long.\n");
                    }},
        HostileCase{"one_hundred_unary_signs", [] { return with_equation(std::string(100, '-') + "k1"); },
                    [] { return report(); }},
        HostileCase{"unary_minus_over_sixty_powers",
                    [] {
                      // Builds -k1^k1^k1 and so on, with 61 names and 60 powers in 183 characters.
                      // The sign in front has to wait for the whole chain, yet the report must be
                      // the same as without the equation.
                      std::string e = "-k1";
                      for (int i = 0; i < 60; ++i) e += "^k1";
                      return with_equation(e);
                    },
                    [] { return report(); }}),
    case_name);

// Integer fields take 32-bit values only; a field of 100 characters or more
// is refused whatever it holds; reals beyond a double's range become
// infinite or zero, with exponents of at most four digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, HostileFile,
    ::testing::Values(
        HostileCase{"noptmax_largest_integer",
                    [] { return replaced(kBase, "\n30 0.005", "\n2147483647 0.005"); },
                    [] { return report("2147483647"); }},
        HostileCase{"noptmax_beyond_largest_integer",
                    [] { return replaced(kBase, "\n30 0.005", "\n2147483648 0.005"); },
                    [] { return error_block(" Illegal entry on line 9 of file case.vrn. Check with VORNCHEK.\n"); }},
        HostileCase{"noptmax_smallest_integer",
                    [] { return replaced(kBase, "\n30 0.005", "\n-2147483648 0.005"); },
                    [] {
                      return plain(
                          " VCOST_MX has not yet been programmed to provide an estimated cost where \n"
                          " NOPTMAX is less than -2.\n");
                    }},
        HostileCase{"noptmax_below_smallest_integer",
                    [] { return replaced(kBase, "\n30 0.005", "\n-2147483649 0.005"); },
                    [] { return error_block(" Illegal entry on line 9 of file case.vrn. Check with VORNCHEK.\n"); }},
        HostileCase{"noptmax_of_twenty_three_digits",
                    [] { return replaced(kBase, "\n30 0.005", "\n99999999999999999999999 0.005"); },
                    [] { return error_block(" Illegal entry on line 9 of file case.vrn. Check with VORNCHEK.\n"); }},
        HostileCase{"noptmax_in_a_field_of_99_characters",
                    [] { return replaced(kBase, "\n30 0.005", "\n" + std::string(97, '0') + "30 0.005"); },
                    [] { return report(); }},
        HostileCase{"noptmax_in_a_field_of_100_characters",
                    [] { return replaced(kBase, "\n30 0.005", "\n" + std::string(98, '0') + "30 0.005"); },
                    [] { return error_block(" Illegal entry on line 9 of file case.vrn. Check with VORNCHEK.\n"); }},
        HostileCase{"observation_largest_double",
                    [] { return replaced(kBase, "o1 10.0", "o1 1.7976931348623157e308"); },
                    [] { return report(); }},
        HostileCase{"observation_beyond_largest_double",
                    [] { return replaced(kBase, "o1 10.0", "o1 1.8e308"); }, [] { return report(); }},
        HostileCase{"observation_exponent_of_four_digits",
                    [] { return replaced(kBase, "o1 10.0", "o1 -1e9999"); }, [] { return report(); }},
        HostileCase{"observation_exponent_of_five_digits",
                    [] { return replaced(kBase, "o1 10.0", "o1 1e10000"); },
                    [] { return error_block(" Illegal entry on line 19 of file case.vrn. Check with VORNCHEK.\n"); }},
        HostileCase{"observation_below_smallest_double",
                    [] { return replaced(kBase, "o1 10.0", "o1 1e-400"); }, [] { return report(); }},
        HostileCase{"weight_nan_and_infinite_observation",
                    [] { return replaced(kBase, "o1 10.0 1.0", "o1 -Infinity NaN(x1)"); },
                    [] { return report(); }}),
    case_name);

// NOPTMAX is 2147483647 here, so a table of doubles with one place per iteration would need about
// 17 gigabytes.
TEST_F(HostileInput, ScheduleOfTenMegabytesForTheLargestNoptmax) {
  // The abandonment schedule is indexed up to NOPTMAX; only the values the
  // file holds take memory.
  write("case.vrn", replaced(kBase, "\n30 0.005 4 4 0.005 4\n", "\n2147483647 0.005 4 4 0.005 4 -1 0 sched.dat\n"));
  // Each line has 7 bytes, so the loop stops after 1497966 values, far fewer than NOPTMAX allows
  // for.
  std::string schedule;
  while (schedule.size() < kTenMegabytes) schedule += "1000.0\n";
  // The name has to match the last field of the changed control line, and the file must exist
  // before the run starts.
  write("sched.dat", schedule);
  // The schedule leaves the costs as they were: 8 iterations are still counted, and only the
  // NOPTMAX line differs from the base report.
  EXPECT_EQ(run(), report("2147483647"));
}

}  // namespace
}  // namespace vcost
