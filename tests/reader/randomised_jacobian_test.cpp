// The randomised-Jacobian section.
#include <gtest/gtest.h>

#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// The section's lines, header first; a case replaces one of them.
const std::vector<std::string> kSection = {
    "* randomised jacobian", "1 123", "2 1 10 0.1 1.5", "0.5", "2 0 0", "5 0.5 fdinc 1.0 0.5",
    "10 0.2 inc.jcb 2.0 1.0"};

// Index 0 (the header) leaves the section as it is.
std::string text_with(std::size_t index = 0, const std::string& line = "") {
  // Entry i of kSection stands on line i + 1 of the text, which is how the expected line numbers
  // are found. The closing header is added after the changes and marks where the section ends.
  return lines_with(kSection, index == 0 ? LineChanges{} : LineChanges{{index, line}}) + "* parameter groups\n";
}

TEST(RandomisedJacobian, StoresTheSectionAndLengthensTheLastStage) {
  VornData d;
  // The schedule covers 5 + 10 = 15 iterations, fewer than 30, so the last stage grows to 30 - 5 =
  // 25 while the first keeps its 5.
  d.noptmax = 30;
  auto out = read_optional_text(d, text_with());
  ASSERT_EQ(out.error, "");
  // The section leaves the header that follows it in current_line, ready for the next reader.
  EXPECT_EQ(out.current_line, "* parameter groups");
  EXPECT_EQ(d.randomjac, 1);
  EXPECT_EQ(d.randomseed, 123);
  EXPECT_EQ(d.nrandsetstart, 2);
  EXPECT_EQ(d.nrandsetfin, 10);
  EXPECT_EQ(d.randincfac, 1.5);
  EXPECT_EQ(d.randjacretain, 0.5);
  EXPECT_EQ(d.autoloc, 0);
  EXPECT_EQ(d.autothresh, 0.0);  // set when the section is read
  EXPECT_EQ(d.lastlocitn, 9999);
  EXPECT_EQ(d.locjcofile, "");
  EXPECT_EQ(d.numincsched, 2);
  EXPECT_EQ(d.numitn[0], 5);
  EXPECT_EQ(d.numitn[1], 25);
  // fdinc is a keyword and not a file name, so an empty name is stored for it.
  EXPECT_EQ(d.incjcbfile[0], "");
  EXPECT_EQ(d.incjcbfile[1], "inc.jcb");
  EXPECT_EQ(d.incfac[1], 2.0);
  EXPECT_EQ(d.jacret[1], 1.0);
}

TEST(RandomisedJacobian, ScheduleCoveringNoptmaxOrNoptmaxNegativeIsLeftAlone) {
  // The last stage grows only when noptmax exceeds the sum of 15. Here 15 just meets it, 10 is
  // below it, and -1 must not be taken as a total to fill.
  for (int noptmax : {-1, 15, 10}) {
    VornData d;
    d.noptmax = noptmax;
    ASSERT_EQ(read_optional_text(d, text_with()).error, "");
    EXPECT_EQ(d.numitn[1], 10) << noptmax;
  }
}

TEST(RandomisedJacobian, HugeScheduleEntriesDoNotOverflowTheSum) {
  VornData d;
  d.noptmax = 30;
  std::string text = text_with(6, "2147483000 0.2 inc.jcb 2.0 1.0");
  // Only the leading 5 of the first stage is replaced, so both stages now hold 2147483000. Their
  // sum, 4294966000, is beyond a 32-bit int; wrapped round it would be -1296, which looks smaller
  // than noptmax and would change the last stage.
  text.replace(text.find("5 0.5 fdinc"), 1, "2147483000");
  ASSERT_EQ(read_optional_text(d, text).error, "");
  EXPECT_EQ(d.numitn[0], 2147483000);
  EXPECT_EQ(d.numitn[1], 2147483000);
}

TEST(RandomisedJacobian, AutolocSettingsAndAnExistingLocalisationFile) {
  // The file has to exist, since a missing one is a failure. The blank in its name is why the path
  // is quoted in the line.
  const std::string path = temp_file("loc jac.jco");
  VornData d;
  auto out = read_optional_text(d, text_with(3, "0.5 1 0.2 -3 \"" + path + "\""));
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(d.autoloc, 1);
  EXPECT_EQ(d.autothresh, 0.2);
  // The text gives -3; a negative number is stored as 0.
  EXPECT_EQ(d.lastlocitn, 0);
  EXPECT_EQ(d.locjcofile, path);
}

TEST(RandomisedJacobian, AutolocZeroKeepsAnyThresholdAndIgnoresAThirdEntry) {
  VornData d;
  // With AUTOLOC 0 the threshold is not checked, so -1 is kept, though with 1 or 2 it would have
  // to be above zero. The fourth entry is stored all the same.
  ASSERT_EQ(read_optional_text(d, text_with(3, "0.5 0 -1 4")).error, "");
  EXPECT_EQ(d.autothresh, -1.0);
  EXPECT_EQ(d.lastlocitn, 4);
  VornData e;
  // With three entries the line is one short of the full set, so the 7 is ignored and the
  // threshold is 0.0. A nonzero AUTOLOC would make the same line a failure.
  ASSERT_EQ(read_optional_text(e, text_with(3, "0.5 0 7")).error, "");
  EXPECT_EQ(e.autothresh, 0.0);
}

TEST(RandomisedJacobian, ASecondSectionOverwritesTheSeedOfAnEarlierRsiSection) {
  VornData d;
  d.randomseed = 999;  // as an RSI section before it would leave it
  ASSERT_EQ(read_optional_text(d, text_with()).error, "");
  EXPECT_EQ(d.randomseed, 123);
}

TEST(RandomisedJacobian, FdincInCapitalsIsStoredBlank) {
  VornData d;
  // The keyword matches in capitals too, while a file extension must be in lower case: inc.JCB is
  // refused in the table below.
  ASSERT_EQ(read_optional_text(d, text_with(6, "10 0.2 FDINC 2.0 1.0")).error, "");
  EXPECT_EQ(d.incjcbfile[1], "");
}

TEST(RandomisedJacobian, NoScheduleNeedsThreeEntriesStill) {
  VornData d;
  // RANDOMJAC is 0, yet the lines after it are still read and checked. With no stages the 3 and
  // the 9 are dropped and both numbers stored as 0, but the entries must be present.
  auto out = read_optional_text(d, "* randomised jacobian\n0 5\n1 0 1 0 1\n0.5\n0 3 9\n* parameter groups\n");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(d.numincsched, 0);
  EXPECT_EQ(d.randscheditn1, 0);
  EXPECT_EQ(d.randscheditn2, 0);
  VornData e;
  EXPECT_EQ(read_optional_text(e, "* randomised jacobian\n0 5\n1 0 1 0 1\n0.5\n0 3\n").error,
            "Insufficient entries on line 5 of file case.vrn.");
}

struct MessageCase {
  // Becomes part of the gtest test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Position in kSection, from 1 on; the message names the line one higher.
  std::size_t index;
  std::string line;
  std::string error;
};

class RandomisedJacobianMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RandomisedJacobianMessages, FailWithTheirMessage) {
  VornData d;
  d.noptmax = 30;
  EXPECT_EQ(read_optional_text(d, text_with(GetParam().index, GetParam().line)).error, GetParam().error);
}

// Some cases sit right at a limit: 0.21 fails for PHIREDRANDINC, and the next case gets past it
// with 0.2 to fail on the entry after. FRACORIGPHI must fall strictly, so a second 0.5 is refused.
// The name co is shorter than the extension itself, so the comparison must allow for short names.
// In the last case a header stands where the second stage is due, and its three entries are fewer
// than the five needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomisedJacobianMessages,
    ::testing::Values(
        MessageCase{"RandomjacNegative", 1, "-1 123", at(2, "RANDOMJAC must be 0 or 1")},
        MessageCase{"SeedUnreadable", 1, "1 1.5", "Illegal entry on line 2 of file case.vrn."},
        MessageCase{"LineOneShort", 1, "1", "Insufficient entries on line 2 of file case.vrn."},
        MessageCase{"LineTwoShort", 2, "2 1 10 0.1", "Insufficient entries on line 3 of file case.vrn."},
        MessageCase{"StartZero", 2, "0 1 10 0.1 1.5", at(3, "NRANDSETSTART must be greater than zero")},
        MessageCase{"IncNegative", 2, "2 -1 10 0.1 1.5", at(3, "NRANDSETINC must be zero or greater")},
        MessageCase{"FinBelowStart", 2, "2 1 1 0.1 1.5", at(3, "NRANDSETFIN must not be less than NRANDSETSTART")},
        MessageCase{"PhiredAbove", 2, "2 1 10 0.21 1.5",
                    at(3, "PHIREDRANDINC must not be less than zero nor greater than 0.2")},
        MessageCase{"RandincfacZero", 2, "2 1 10 0.2 0",
                    "RANDINCFAC must be greater than zero on line 3 of file case.vrn."},
        MessageCase{"RetainNegative", 3, "-0.5", at(4, "RANDJACRETAIN must be zero or greater")},
        MessageCase{"AutolocThree", 3, "0.5 3", at(4, "AUTOLOC must be 0, 1 or 2")},
        MessageCase{"AutolocShortLine", 3, "0.5 1 0.2",
                    "If AUTOLOC is nonzero, then line 4 of file case.vrn must contain a minimum of 4 entries."},
        MessageCase{"AutothreshZero", 3, "0.5 2 0 3", at(4, "AUTOTHRESH must be greater than zero")},
        MessageCase{"LocFileCapitals", 3, "0.5 1 0.2 3 LOC.JCO",
                    at(4, "LOCJCOFILE must have an extension of \".jco\"")},
        MessageCase{"LocFileShort", 3, "0.5 1 0.2 3 co", at(4, "LOCJCOFILE must have an extension of \".jco\"")},
        MessageCase{"LocFileMissing", 3, "0.5 1 0.2 3 'no such.jco'",
                    "File no such.jco cited at line 4 of file case.vrn does not exist."},
        MessageCase{"SchedNegative", 4, "-1 0 0", at(5, "NUMINCSCHED must not be negative")},
        MessageCase{"SchedEleven", 4, "11 0 0", at(5, "NUMINCSCHED cannot be greater than 10")},
        MessageCase{"Itn1Negative", 4, "2 -1 3", at(5, "RANDSCHEDITN1 must not be negative")},
        MessageCase{"Itn2Negative", 4, "2 1 -3", at(5, "RANDSCHEDITN2 must not be negative")},
        MessageCase{"OneZero", 4, "2 0 5",
                    at(5, "If one of RANDSCHEDITN1 or RANDSCHEDITN2 is zero, then the other must be zero")},
        MessageCase{"Itn2NotAbove", 4, "2 3 3", at(5, "RANDSCHEDITN2 must be greater than RANDSCHEDITN1")},
        MessageCase{"OneStage", 4, "1 2 4",
                    at(5, "If RANDSCHEDITN1 is greater than zero, then NUMINCSCHED must be greater than one")},
        MessageCase{"StageShort", 5, "5 0.5 fdinc 1.0", "Insufficient entries on line 6 of file case.vrn."},
        MessageCase{"NumitnZero", 5, "0 0.5 fdinc 1.0 0.5", at(6, "NUMITN must be greater than zero")},
        MessageCase{"FracOne", 5, "5 1.0 fdinc 1.0 0.5",
                    at(6, "FRACORIGPHI must be greater than 0.0 and less than 1.0")},
        MessageCase{"FracNotDecreasing", 6, "10 0.5 inc.jcb 2.0 1.0",
                    at(7, "Values for FRACORIGPHI are not provided in order of decreasing magnitude")},
        MessageCase{"IncFileExtension", 6, "10 0.2 inc.JCB 2.0 1.0",
                    at(7, "INCJCBFILE must have an extension of \".jcb\"")},
        MessageCase{"IncfacZero", 6, "10 0.2 inc.jcb 0 1.0", at(7, "RANDINCFAC must be greater than zero")},
        MessageCase{"JacretAboveOne", 6, "10 0.2 inc.jcb 1 1.5",
                    at(7, "RANDJACRETAIN must not be negative or greater than one")},
        MessageCase{"ScheduleShort", 6, "* parameter groups", "Insufficient entries on line 7 of file case.vrn."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vcost
