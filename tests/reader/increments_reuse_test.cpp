// The simultaneous-increments and sensitivity-reuse sections.
#include <gtest/gtest.h>

#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

const std::vector<std::string> kSimult = {"* simultaneous increments", "1 1", "blanking_file = blank.jcz",
                                          "si_file = incs.dat", "1", "0.5 0.5 3 1 2 1"};

// The control file name is set first because messages quote it and the file names in the section
// are checked against its base, "case". The header added at the end closes the section. Returns an
// empty string on success.
std::string read_simult(VornData& d, const LineChanges& changes = {}) {
  d.ctlfile = "case.vrn";
  return read_optional_text(d, lines_with(kSimult, changes) + "* parameter groups\n").error;
}

TEST(SimultaneousIncrements, StoresTheSection) {
  VornData d;
  ASSERT_EQ(read_simult(d), "");
  EXPECT_EQ(d.iblankjco, 1);
  EXPECT_EQ(d.isiminc, 1);
  EXPECT_EQ(d.blankfile, "blank.jcz");
  EXPECT_EQ(d.sifile, "incs.dat");
  EXPECT_EQ(d.isiminccalc, 1);
  // The last line of the section holds six numbers in fixed order: FRACOBS, FRACPAR, FULLJCOITN,
  // SIMINCACCEL, MINSIMINC and MATCHAGENTS.
  EXPECT_EQ(d.fracobs, 0.5);
  EXPECT_EQ(d.fulljcoitn, 3);
  EXPECT_EQ(d.isimincaccel, 1);
  EXPECT_EQ(d.minsiminc, 2);
  EXPECT_EQ(d.matchagents, 1);
}

// The keyword is matched in any letter case, while the name keeps its own. Quotes let a name hold
// blanks, and text after the closing quote is ignored.
TEST(SimultaneousIncrements, KeywordLinesAcceptCapitalsQuotesAndNoBlanks) {
  VornData d;
  ASSERT_EQ(read_simult(d, {{2, "BLANKING_FILE=\"my blank.jcz\""}, {3, "Si_File =  'My Incs.dat' extra"}}), "");
  EXPECT_EQ(d.blankfile, "my blank.jcz");
  EXPECT_EQ(d.sifile, "My Incs.dat");
}

// With BLANKJCO and SIMINC both 0 the names are stored unchecked. "case.txt" has the wrong
// extension and the base name of the control file, and the second name is empty, yet the section
// reads without error.
TEST(SimultaneousIncrements, WithoutBlankingAnyNameIsStored) {
  VornData d;
  ASSERT_EQ(read_simult(d, {{1, "0 0"}, {2, "blanking_file = case.txt"}, {3, "si_file ="}, {4, "0"},
                            {5, "1.0 0.0 2 1 -5 1"}}),
            "");
  EXPECT_EQ(d.blankfile, "case.txt");
  EXPECT_EQ(d.sifile, "");
  EXPECT_EQ(d.minsiminc, 1);  // negative stored as 0, then raised by MATCHAGENTS
}

// The base name is compared letter for letter: "CASE.jcz" passes beside case.vrn, while "case.jcz"
// is refused in the table below.
TEST(SimultaneousIncrements, BaseNameInOtherLetterCaseIsAccepted) {
  VornData d;
  EXPECT_EQ(read_simult(d, {{2, "blanking_file = CASE.jcz"}}), "");
}

struct MessageCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Pairs of element index and new text, laid over the valid section; an element not named keeps
  // its valid text.
  LineChanges changes;
  std::string error;
};

// Needs no state of its own; the data store is made afresh in each test.
class SimultaneousIncrementMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SimultaneousIncrementMessages, FailWithTheirMessage) {
  VornData d;
  EXPECT_EQ(read_simult(d, GetParam().changes), GetParam().error);
}

// Shared by the cases whose second keyword line is malformed: no equals sign, nothing before it,
// or a misspelled keyword.
const std::string kPlain3 = "Illegal entry on line 3 of file case.vrn.";

// Each case breaks one rule and keeps the earlier ones, so that the message expected is the first
// one met. AccelNeedsThree sets FULLJCOITN to 2, which passes "greater than one" and fails only
// because SIMINCACCEL is 1. FractionsZero also sets SIMINCCALC to 0, since BLANKJCO at -1 with
// SIMINCCALC at 1 already fails as in JcoblankMinusOne. The number given to at() is the line of
// the file, one more than the element changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimultaneousIncrementMessages,
    ::testing::Values(
        MessageCase{"LineOneShort", {{1, "1"}}, "Insufficient entries on line 2 of file case.vrn."},
        MessageCase{"LineOneUnreadable", {{1, "1 yes"}}, "Illegal entry on line 2 of file case.vrn."},
        MessageCase{"Blankjco", {{1, "2 0"}}, at(2, "BLANKJCO must be -1,1 or 0")},
        MessageCase{"Siminc", {{1, "1 -1"}}, at(2, "SIMINC must be 0 or 1")},
        MessageCase{"SimincWithoutBlanking", {{1, "0 1"}},
                    at(2, "If SIMINC is set to 1 then BLANKJCO must also be set to 1")},
        MessageCase{"NoEquals", {{2, "blanking_file blank.jcz"}}, kPlain3},
        MessageCase{"EqualsFirst", {{2, "= blank.jcz"}}, kPlain3},
        MessageCase{"Misspelled", {{2, "blank_file = blank.jcz"}}, kPlain3},
        MessageCase{"BlankingNameMissing", {{2, "blanking_file ="}},
                    at(3, "If BLANKJCO is one, then a name must be supplied for the blanking file")},
        MessageCase{"BlankingExtension", {{2, "blanking_file = blank.jco"}},
                    at(3, "The JCO blanking file must have an extension of \".jcz\"")},
        MessageCase{"BlankingShort", {{2, "blanking_file = jcz"}},
                    at(3, "The JCO blanking file must have an extension of \".jcz\"")},
        MessageCase{"BlankingBaseName", {{2, "blanking_file = case.jcz"}},
                    at(3,
                       "Filename base supplied of JCO blanking file must not be the same as that of VORN control "
                       "file")},
        MessageCase{"SiKeyword", {{3, "sim_file = incs.dat"}}, "Illegal entry on line 4 of file case.vrn."},
        MessageCase{"SiNameMissing", {{3, "si_file = \"\""}},
                    at(4, "If SIMINC is nonzero, then a name must be supplied for the simultaneous increment file")},
        MessageCase{"SiReserved", {{3, "si_file = case.sif"}},
                    at(4, "Simultaneous increment file uses a reserved name")},
        MessageCase{"Siminccalc", {{4, "2"}}, at(5, "SIMINCCALC must be set to 0 or 1")},
        MessageCase{"JcoblankMinusOne", {{1, "-1 0"}}, "If JCOBLANK is -1, then SIMINCCALC must be 0."},
        MessageCase{"LineFiveShort", {{5, "0.5 0.5 3 1 2"}}, "Insufficient entries on line 6 of file case.vrn."},
        MessageCase{"Fracobs", {{5, "1.5 0.5 3 1 2 1"}}, at(6, "FRACOBS must be between zero and one (inclusive)")},
        MessageCase{"Fracpar", {{5, "0.5 -0.1 3 1 2 1"}},
                    at(6, "FRACPAR must be between zero and one (inclusive)")},
        MessageCase{"Fulljcoitn", {{5, "0.5 0.5 1 1 2 1"}}, at(6, "FULLJCOITN must be greater than one")},
        MessageCase{"Simincaccel", {{5, "0.5 0.5 3 2 2 1"}}, at(6, "SIMINCACCEL must be 0 or 1")},
        MessageCase{"AccelNeedsThree", {{5, "0.5 0.5 2 1 2 1"}},
                    at(6, "FULLJCOITN must be greater than 2 if SIMINCACCEL is set to 1")},
        MessageCase{"Matchagents", {{5, "0.5 0.5 3 1 2 5"}}, at(6, "MATCHAGENTS must be 0 or 1")},
        MessageCase{"FractionsZero", {{1, "-1 0"}, {4, "0"}, {5, "0 0 3 1 2 1"}},
                    "If BLANKJCO is -1 or if SIMINCCALC is 1 then FRACOBS and/or FRACPAR must be greater than "
                    "zero."}),
    [](const auto& info) { return std::string(info.param.name); });

// SIMINCACCEL is 1 and FULLJCOITN only 2, the pair refused in AccelNeedsThree. It passes here
// because SIMINCCALC is 0, so the stricter limit depends on all three values.
TEST(SimultaneousIncrements, AccelerationWithoutCalculationNeedsNoThirdIteration) {
  VornData d;
  EXPECT_EQ(read_simult(d, {{4, "0"}, {5, "1.0 0.0 2 1 0 0"}}), "");
}

const std::string kReuse = "* sensitivity reuse\n";

TEST(SensitivityReuse, StoresTheSection) {
  VornData d;
  ASSERT_EQ(read_optional_text(d, kReuse + "0.2 -1\n4 1.5e3 YESTERDAY\n* parameter groups\n").error, "");
  EXPECT_EQ(d.senrelthresh, 0.2);
  // -1 is accepted for the reuse limit, while 0 is refused in the table below.
  EXPECT_EQ(d.senmaxreuse, -1);
  EXPECT_EQ(d.senallcalcint, 4);
  EXPECT_EQ(d.senpredweight, 1.5e3);
  // A longer word that begins with yes, in any letter case, is stored as plain "yes". The same
  // does not hold for no: "nope" is refused below, and so is the cut-off "ye".
  EXPECT_EQ(d.senpiexclude, "yes");
  VornData e;
  ASSERT_EQ(read_optional_text(e, kReuse + "0 5\n2 0 No\n* parameter groups\n").error, "");
  EXPECT_EQ(e.senpiexclude, "no");
}

// The first of the pair is the text of the section after its header, the second the whole message
// expected.
class SensitivityReuseMessages : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SensitivityReuseMessages, FailWithTheirMessage) {
  VornData d;
  // The next header is joined on directly, so the text of a case must end with a newline.
  EXPECT_EQ(read_optional_text(d, kReuse + GetParam().first + "* parameter groups\n").error, GetParam().second);
}

// The values sit just outside what is allowed: a threshold of -0.1 where 0 passes, a reuse limit
// of 0 where -1 and 5 pass, and an interval of 1 where 2 passes. A line that is too short has its
// own message, apart from the one for a bad value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensitivityReuseMessages,
    ::testing::Values(
        std::pair{"0.2\n4 1 yes\n", "Insufficient entries on line 2 of file case.vrn."},
        std::pair{"-0.1 3\n4 1 yes\n", "Illegal entry on line 2 of file case.vrn. Check with VORNCHEK."},
        std::pair{"0.1 0\n4 1 yes\n", "Illegal entry on line 2 of file case.vrn. Check with VORNCHEK."},
        std::pair{"0.1 2\n4 1\n", "Insufficient entries on line 3 of file case.vrn."},
        std::pair{"0.1 2\n1 1 yes\n", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        std::pair{"0.1 2\n2 x yes\n", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        std::pair{"0.1 2\n2 1 nope\n", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        std::pair{"0.1 2\n2 1 ye\n", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."}));

}  // namespace
}  // namespace vcost
