// An equation line with "=" in column 1 in each phase of the parameter data
// section. Among the parameter lines the syntax fault comes first, before the
// line counts as an equation; after them the equation count is checked
// first. Both modes report the same first fault.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_tables/program_under_test.h"

namespace vcost::testing_support {
namespace {

constexpr const char* kFaultyEquation = "   = p1*2\n";

// Parameter p3 is tied, so the lines after the parameter lines are read.
// `equation_counts` goes onto control data line 2; `first_equation` stands
// before the first parameter line; the faulty equation goes among the
// parameter lines or after them.
std::string control_file(const std::string& equation_counts, const std::string& first_equation, bool among_parameters) {
  std::string parameters = first_equation + "p1 log factor 1.0 0.01 100 g1 1.0 0.0\n";
  if (among_parameters) parameters += kFaultyEquation;
  parameters +=
      "p2 none relative 5.0 0 10 g2 1.0 0.0\n"
      "p3 tied relative 1.0 0 10 g2 1.0 0.0\n";
  if (!among_parameters) parameters += kFaultyEquation;
  parameters += "p3 p2\n";
  return small_control_file("3 3 2 0 1" + equation_counts, parameters);
}

struct EquationOrderCase {
  const char* name;
  const char* equation_counts;
  const char* first_equation;
  bool among_parameters;
  const char* message;
};

// Among the parameters the faulty equation is line 16, or 17 after an
// equation before p1.
const EquationOrderCase kCases[] = {
    {"AmongParametersNoEquationsDeclared", "", "", true, "Improper equation syntax at line 16 of file case.vrn."},
    {"AmongParametersEquationCountUsed", " NEQUATION=1 NPARSEC=1", "s1 = 2 * p1\n", true,
     "Improper equation syntax at line 17 of file case.vrn."},
    {"AfterParametersNoEquationsDeclared", "", "", false, "Number of equations exceeds NEQUATIONS in file case.vrn."},
    {"AfterParametersEquationCountUsed", " NEQUATION=1 NPARSEC=1", "s1 = 2 * p1\n", false,
     "Number of equations exceeds NEQUATIONS in file case.vrn."},
};

void PrintTo(const EquationOrderCase& c, std::ostream* os) { *os << c.name; }

class EquationLineOrder : public testing::TestWithParam<EquationOrderCase> {};

TEST_P(EquationLineOrder, FirstFaultAsThePhaseOrdersItsChecks) {
  const EquationOrderCase& c = GetParam();
  const std::string text = control_file(c.equation_counts, c.first_equation, c.among_parameters);
  EXPECT_EQ(output_on(text, {"case", "10", "8", "0.5"}), error_block(c.message));
  // With every fault listed, the same one fault; the warnings about the
  // equation counts may follow it.
  EXPECT_EQ(output_on(text, {"--all-faults", "case", "10", "8", "0.5"}).substr(0, error_block(c.message).size()),
            error_block(c.message));
}

INSTANTIATE_TEST_SUITE_P(BothPhases, EquationLineOrder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EquationOrderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vcost::testing_support
