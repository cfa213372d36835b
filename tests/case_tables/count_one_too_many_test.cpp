// A count one too many on control data line 2 takes the next section's
// header as the section's last item line, a fault. The header search that
// follows then fails; with every fault listed, that second fault follows from
// the first and is not listed, so both modes print the one fault the file
// holds; with every fault listed, the count's warning follows it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_tables/program_under_test.h"

namespace vcost::testing_support {
namespace {

std::string control_file(const std::string& counts) {
  return small_control_file(counts,
                            "p1 log factor 1.0 0.01 100 g1 1.0 0.0\n"
                            "p2 none relative 5.0 0 10 g2 1.0 0.0\n"
                            "p3 none relative 1.0 0 10 g2 1.0 0.0\n");
}

struct CountCase {
  const char* name;
  const char* counts;
  const char* message;
  const char* warning;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

const CountCase kCases[] = {
    // "* model command line" read as an observation.
    {"ObservationsOneTooMany", "3 4 2 0 1", "Illegal entry on line 24 of file case.vrn. Check with VORNCHEK.",
     "NOBS is 4 on line 4; the observation data section holds 3 lines."},
    // "* parameter data" read as a parameter group.
    {"ParameterGroupsOneTooMany", "3 3 3 0 1", "Insufficient entries on line 14 of file case.vrn.",
     "NPARGP is 3 on line 4; the parameter groups section holds 2 lines."},
    // "* observation groups" read as a parameter.
    {"ParametersOneTooMany", "4 3 2 0 1", "Insufficient entries on line 18 of file case.vrn.",
     "NPAR is 4 on line 4; the parameter data section holds 3 parameter lines."},
};

class CountOneTooMany : public testing::TestWithParam<CountCase> {};

TEST_P(CountOneTooMany, OnlyTheHeaderTakenAsAnItemIsListed) {
  const CountCase& c = GetParam();
  const std::string text = control_file(c.counts);
  EXPECT_EQ(output_on(text, {"case", "10", "8", "0.5"}), error_block(c.message));
  EXPECT_EQ(output_on(text, {"--all-faults", "case", "10", "8", "0.5"}),
            error_block(c.message) + warning_block(c.warning));
}

INSTANTIATE_TEST_SUITE_P(ControlDataLine2, CountOneTooMany, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vcost::testing_support
