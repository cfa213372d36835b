// The SVD-assist section.
#include <gtest/gtest.h>

#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

const std::string kHead = "* SVD Assist\n\"base case.vrn\"\nBase.jco\n";

// The variables line may be missing altogether, in which case the groups header takes its place
// and ends the section. The reader has to examine that line to tell the two apart, and it leaves
// it in lower case. The file names keep their letter case.
TEST(SvdAssist, GroupsHeaderInPlaceOfTheVariablesLeavesTheDefaults) {
  VornData d;
  auto out = read_optional_text(d, kHead + "* Parameter Groups\n");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* parameter groups");  // in lower case
  EXPECT_EQ(d.svda, 1);
  EXPECT_EQ(d.basevornfile, "base case.vrn");
  EXPECT_EQ(d.basejacfile, "Base.jco");
  EXPECT_EQ(d.svda_mulbpa, 0);
  EXPECT_EQ(d.svda_scaladj, 0);
}

// Once variables have been read, the next line is fetched but not interpreted, so its capitals
// survive. Code that receives it must do its own case folding.
TEST(SvdAssist, TheLineAfterTheVariablesIsHandedOnAsRead) {
  VornData d;
  auto out = read_optional_text(d, kHead + "1\n* Parameter Groups\n");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* Parameter Groups");
  EXPECT_EQ(d.svda_mulbpa, 1);
  EXPECT_EQ(d.svda_scaladj, 0);
}

// EXTSUPER 1 overrides the valid SCALADJ of 3 and stores 0, while EXTSUPER -2 leaves -4 in place.
// The first line also shows that entries after the fifth are ignored. The second needs pareto
// mode, since a PAR_EXCL of -1 is refused outside it.
TEST(SvdAssist, ExtsuperOneClearsScaladj) {
  VornData d;
  ASSERT_EQ(read_optional_text(d, kHead + "0 3 1 0 0 99 extra\n* parameter groups\n").error, "");
  EXPECT_EQ(d.svda_scaladj, 0);
  EXPECT_EQ(d.svda_extsuper, 1);
  VornData e;
  e.vornmode = VornMode::pareto;
  ASSERT_EQ(read_optional_text(e, kHead + "1 -4 -2 1 -1\n* parameter groups\n").error, "");
  EXPECT_EQ(e.svda_scaladj, -4);
  EXPECT_EQ(e.svda_extsuper, -2);
  EXPECT_EQ(e.svda_supdercalc, 1);
  EXPECT_EQ(e.svda_par_excl, -1);
}

// Both conflicts come from settings made before this section, so they are found as soon as its
// header is met. That is why the first text can be a bare header. The second text must place the
// Jacobian section first, so that its setting is already stored.
TEST(SvdAssist, RefusedWithRrfsaveOrARandomisedJacobian) {
  VornData d;
  d.write_rrf = 1;
  auto out = read_optional_text(d, "* svd assist\n");
  EXPECT_EQ(out.error,
            "VORN_MX cannot write a run results file recording base parameters if it is estimating super "
            "parameters using SVD assist. Remove the \"rrfsave\" setting in the \"control data\" section of the "
            "VORN control file.");
  EXPECT_EQ(out.line, 1);  // before its first line is read
  VornData e;
  EXPECT_EQ(read_optional_text(e, "* randomised jacobian\n1 5\n1 0 1 0 1\n0.5\n0 0 0\n" + kHead).error,
            "VORN_MX cannot undertake SVD-assisted inversion if random Jacobian matrix calculation is activated.");
}

struct MessageCase {
  const char* name;
  std::string variables;
  VornMode vornmode;
  std::string error;
};

class SvdAssistMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SvdAssistMessages, FailWithTheirMessage) {
  VornData d;
  d.vornmode = GetParam().vornmode;
  EXPECT_EQ(read_optional_text(d, kHead + GetParam().variables + "\n* parameter groups\n").error,
            GetParam().error);
}

// Adds the ending shared by several messages; those that word the line reference differently are
// written out in full.
std::string at4(const std::string& text) { return text + " at line 4 of file case.vrn."; }

// Cases walk along the line from the first variable to the fifth, with valid entries in front of
// the bad one. The rows on conflicts use entries that are each allowed alone: in "1 0 1 1" it is
// EXTSUPER 1 together with SUPDERCALC 1 that fails. "ParExclExtsuper" runs in pareto mode so that
// the refusal over the mode cannot come first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvdAssistMessages,
    ::testing::Values(
        MessageCase{"OtherHeader", "* parameter data", VornMode::estimation,
                    at4("\"Parameter groups\" header or SVDA control variables expected")},
        MessageCase{"Mulbpa", "2", VornMode::estimation, at4("Value of SVDA_MULBPA variable must be \"0\" or \"1\"")},
        MessageCase{"ScaladjUnreadable", "1 x", VornMode::estimation,
                    "Cannot read value for SVDA_SCALADJ variable from line 4 of file case.vrn."},
        MessageCase{"ScaladjFive", "1 5", VornMode::estimation,
                    at4("Absolute Value of SVDA_SCALADJ variable must be less four or less")},
        MessageCase{"ExtsuperUnreadable", "1 0 1.5", VornMode::estimation,
                    "Cannot read value for SVDA_EXTSUPER variable from line 4 of file case.vrn."},
        MessageCase{"ExtsuperMinusOne", "1 0 -1", VornMode::estimation,
                    at4("SVDA_EXTSUPER variable must be supplied as 0, 1, 2, -2 or 3")},
        MessageCase{"SupdercalcUnreadable", "1 0 0 y", VornMode::estimation,
                    "Cannot read value for SVDA_SUPDERCALC variable from line 4 of file case.vrn."},
        MessageCase{"SupdercalcTwo", "1 0 0 2", VornMode::estimation, at4("SVDA_SUPDERCALC variable must be supplied as 0 or 1")},
        MessageCase{"SupdercalcWithExtsuper", "1 0 1 1", VornMode::estimation,
                    "If SVDA_EXTSUPER is supplied as 1 on line 4 of file case.vrn then SVDA_SUPDERCALC must be "
                    "supplied as 0."},
        MessageCase{"ParExclUnreadable", "1 0 0 0 z", VornMode::pareto,
                    "Cannot read value for SVDA_PAR_EXCL variable from line 4 of file case.vrn."},
        MessageCase{"ParExclTwo", "1 0 0 0 2", VornMode::pareto, at4("SVDA_PAR_EXCL variable must be supplied as 0, 1 or -1")},
        MessageCase{"ParExclEstimation", "1 0 0 0 1", VornMode::estimation,
                    "SVDA_PAR_EXCL must not be set to 1 or -1 at line 4 of file case.vrn unless VORN is run in "
                    "\"pareto\" mode."},
        MessageCase{"ParExclExtsuper", "1 0 1 0 1", VornMode::pareto,
                    "SVDA_PAR_EXCL must not be set to 1 or -1 at line 4 of file case.vrn if SVDA_EXTSUPER is set "
                    "to 1."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vcost
