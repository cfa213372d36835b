/*
 * Runs read_parameter_groups over short control-file texts held in memory and checks what lands in
 * a VornData, or which message the failure carries. A test first sets the counts the section
 * relies on, such as npargp and npar, then passes the text through a helper that hands over the
 * header line as the section before would. An empty string back means success, so tests that look
 * at the store assert that first. Failures that need one changed group line are kept in a table;
 * other tests cover headers, equal names and the arrays declared once the groups are read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "reader_test_support.h"

namespace vcost {
namespace {

// Reads a parameter groups section from `text`, whose first line is the
// header; returns the failure message, empty on success.
std::string read_groups(VornData& d, const std::string& text) {
  return testing_support::run_section(
      [](ReadContext& ctx) {
        // The section expects its header already in current_line and does not read it itself, so
        // the first line must be taken before the call.
        testing_support::take_first_line(ctx.in);
        read_parameter_groups(ctx);
      },
      d, text);
}

// npargp has to match the number of group lines in the text, because the section reads that many
// before it looks for the next header.
VornData counts(int npargp, int npar = 1) {
  VornData d;
  d.npargp = npargp;
  d.npar = npar;
  return d;
}

// Closes the texts that should read through: after the last group the section needs this header
// and fails without it.
const std::string kData = "* parameter data\n";

TEST(ParameterGroups, StoresEveryField) {
  VornData d = counts(4);
  const std::string text =
      "* Parameter Groups\n"
      "Group_With_Long_Name RELATIVE 0.01 0.001 Switch 2.0 Parabolic\n"
      "# a comment line\n"
      "g2 absolute 0.5 0.5 always_3 1.5 outside_pts 0.0 bogus bogus\n"
      "g3 rel_to_max 0.1 0.0 always_2 2.0 best_fit 0.2 0.3 smallest extra entries\n"
      "g4 relative 0.1 0.0 always_5 2.0 maxprec\n" +
      kData;
  ASSERT_EQ(read_groups(d, text), "");

  // The name has 20 characters and the twelfth is the l of Long, so group_with_l remains.
  EXPECT_EQ(d.pargnme.get(1).view(), "group_with_l") << "cut to 12 characters, lower case";
  EXPECT_EQ(d.inctyp.get(1), 1);
  EXPECT_DOUBLE_EQ(d.derinc.get(1), 0.01);
  EXPECT_DOUBLE_EQ(d.derinclb.get(1), 0.001);
  EXPECT_EQ(d.forcen.get(1), 1);
  EXPECT_DOUBLE_EQ(d.derincmul.get(1), 2.0);
  EXPECT_EQ(d.dermthd.get(1), 1);

  EXPECT_EQ(d.inctyp.get(2), 2);
  // The text gives 0.5 here, yet 0.0 is stored because the increment type is absolute.
  EXPECT_DOUBLE_EQ(d.derinclb.get(2), 0.0) << "an absolute increment has no lower bound";
  EXPECT_EQ(d.forcen.get(2), 3);
  EXPECT_EQ(d.dermthd.get(2), 3);
  EXPECT_DOUBLE_EQ(d.splitthresh.get(2), 0.0) << "a zero threshold ignores entries 9 and 10";
  EXPECT_DOUBLE_EQ(d.splitreldiff.get(2), 0.0);
  EXPECT_EQ(d.splitaction.get(2), 0);

  EXPECT_EQ(d.inctyp.get(3), 3);
  EXPECT_EQ(d.forcen.get(3), 2);
  EXPECT_EQ(d.dermthd.get(3), 2);
  // This line has twelve entries. The two after the tenth are ignored, whereas eight or nine
  // entries are a failure, as the table below shows.
  EXPECT_DOUBLE_EQ(d.splitthresh.get(3), 0.2);
  EXPECT_DOUBLE_EQ(d.splitreldiff.get(3), 0.3);
  EXPECT_EQ(d.splitaction.get(3), 1) << "any word beginning with small";

  EXPECT_EQ(d.forcen.get(4), 5);
  EXPECT_EQ(d.dermthd.get(4), 5);
  EXPECT_DOUBLE_EQ(d.splitthresh.get(4), 0.0);

  EXPECT_EQ(d.pargp_index.find(d.pargnme, "group_with_l"), 1);
  EXPECT_EQ(d.pargp_index.find(d.pargnme, "g4"), 4);
}

TEST(ParameterGroups, SplitActionCodes) {
  VornData d = counts(3);
  ASSERT_EQ(read_groups(d,
                        "* group definitions\n"
                        "a relative 0.1 0 switch 2 parabolic 0.1 0.2 small\n"
                        "b relative 0.1 0 switch 2 parabolic 0.1 0.2 zero\n"
                        "c relative 0.1 0 switch 2 parabolic 0.1 0.2 previous\n" +
                            kData),
            "");
  EXPECT_EQ(d.splitaction.get(1), 1);
  EXPECT_EQ(d.splitaction.get(2), 2);
  EXPECT_EQ(d.splitaction.get(3), 3);
}

// The names differ only in their fourteenth character, so they are equal once cut to twelve. The
// repeat is accepted, and the lookup keeps giving the lower number.
TEST(ParameterGroups, FirstOfTwoEqualNamesIsFound) {
  VornData d = counts(2);
  ASSERT_EQ(read_groups(d,
                        "* parameter groups\n"
                        "abcdefghijklmX relative 0.1 0 switch 2 parabolic\n"
                        "abcdefghijklmY relative 0.1 0 switch 2 parabolic\n" +
                            kData),
            "");
  EXPECT_EQ(d.pargp_index.find(d.pargnme, "abcdefghijkl"), 1);
}

struct GroupFailure {
  // Shown only when a case fails, so it may hold blanks, which a gtest case name could not.
  const char* what;
  std::string text;  // after the header line
  std::string message;
};

class ParameterGroupsFailure : public testing::TestWithParam<GroupFailure> {};

TEST_P(ParameterGroupsFailure, Message) {
  VornData d = counts(1);
  EXPECT_EQ(read_groups(d, "* parameter groups\n" + GetParam().text + kData), GetParam().message)
      << GetParam().what;
}

const std::string kIllegal2 = "Illegal entry on line 2 of file case.vrn. Check with VORNCHEK.";

// NONE is lower-cased before the check, so the message shows it as none. The action word small may
// carry further letters but zero may not, hence zeros fails. In the last case maxprec does fit
// switch_5, so the pairing check passes and it is the positive threshold of 0.1 that fails.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParameterGroupsFailure,
    testing::Values(
        GroupFailure{"six entries", "g relative 0.1 0 switch 2\n", "Insufficient entries on line 2 of file case.vrn."},
        GroupFailure{"a header before the group lines", "",
                     "Insufficient entries on line 2 of file case.vrn."},
        GroupFailure{"reserved name", "NONE relative 0.1 0 switch 2 parabolic\n",
                     "Parameter group \"none\" is reserved for some fixed and tied parameters. No information must "
                     "be provided for this group in the \"parameter groups\" section of the VORN control file."},
        GroupFailure{"inctyp", "g relativ 0.1 0 switch 2 parabolic\n", kIllegal2},
        GroupFailure{"derinc", "g relative x 0 switch 2 parabolic\n", kIllegal2},
        GroupFailure{"derinclb", "g relative 0.1 x switch 2 parabolic\n", kIllegal2},
        GroupFailure{"forcen", "g relative 0.1 0 always_4 2 parabolic\n", kIllegal2},
        GroupFailure{"derincmul", "g relative 0.1 0 switch x parabolic\n", kIllegal2},
        GroupFailure{"dermthd", "g relative 0.1 0 switch 2 linear\n", kIllegal2},
        GroupFailure{"three-point with minvar", "g relative 0.1 0 always_3 2 minvar\n",
                     "If FORCEN is supplied as \"always_2\", \"always_3\" or \"switch\", then DERMTHD must be "
                     "\"best_fit\" \"outside_pts\" or \"parabolic\" in \"parameter groups\" section of VORN "
                     "control file at line 2."},
        GroupFailure{"five-point with parabolic", "g relative 0.1 0 always_5 2 parabolic\n",
                     "If FORCEN is suplied as \"switch_5\" or \"always_5\" than DERMTHD must be \"minvar\" or "
                     "\"maxprec\" in \"parameter groups\" section of VORN control file at line 2."},
        GroupFailure{"eight entries", "g relative 0.1 0 switch 2 parabolic 0.1\n",
                     "Each line in the \"parameter groups\" section of a VORN control file must have either 7 or "
                     "10 entries."},
        GroupFailure{"nine entries", "g relative 0.1 0 switch 2 parabolic 0.1 0.2\n",
                     "Each line in the \"parameter groups\" section of a VORN control file must have either 7 or "
                     "10 entries."},
        GroupFailure{"negative threshold", "g relative 0.1 0 switch 2 parabolic -0.1 0.2 zero\n", kIllegal2},
        GroupFailure{"zero relative difference", "g relative 0.1 0 switch 2 parabolic 0.1 0 zero\n", kIllegal2},
        GroupFailure{"action zero with more letters", "g relative 0.1 0 switch 2 parabolic 0.1 0.2 zeros\n",
                     kIllegal2},
        GroupFailure{"split with five-point", "g relative 0.1 0 switch_5 2 maxprec 0.1 0.5 zero\n",
                     "If SPLITTHRESH is set greater than zero in the \"parameter groups\" section of a VORN "
                     "control file, FORCEN for same group must not be set to \"switch_5\" or \"always_5\". Error "
                     "at line 2."}));

TEST(ParameterGroups, HeaderRecognition) {
  VornData d = counts(1);
  EXPECT_EQ(read_groups(d, "* observation groups\n"), "Unrecognized section header at line 1 of file case.vrn.");
  EXPECT_EQ(read_groups(d, "g relative 0.1 0 switch 2 parabolic\n"),
            "\"Parameter groups\" header expected at line 1 of file case.vrn.");
}

TEST(ParameterGroups, HeaderIsComparedAsItStands) {
  // The SVD-assist section hands the line over without lower-casing it.
  VornData d = counts(1);
  EXPECT_EQ(testing_support::run_section(
                [](ReadContext& ctx) {
                  // next_line moves the counter to 1 for the message. The text it reads is then
                  // replaced, which leaves out the lower-casing that take_first_line would do.
                  ctx.in.next_line();
                  ctx.in.current_line = "* PARAMETER GROUPS";
                  read_parameter_groups(ctx);
                },
                d, "x\n"),
            "Unrecognized section header at line 1 of file case.vrn.");
}

TEST(ParameterGroups, MissingParameterDataHeader) {
  VornData d = counts(1);
  EXPECT_EQ(read_groups(d, "* parameter groups\ng relative 0.1 0 switch 2 parabolic\n* observation groups\n"),
            "Cannot find \"parameter data\" section header in VORN control file case.vrn.");
}

TEST(ParameterGroups, DeclaresTheParameterArraysWithoutStorage) {
  VornData d = counts(1, 1000000);
  d.nparfile = 3;
  d.nparsec = 5;
  // Filling an equation array of this extent up front would take over two thousand million
  // elements, so the checks below ask how many are really stored.
  d.nequation = INT_MAX;
  ASSERT_EQ(read_groups(d, "* parameter groups\ng relative 0.1 0 switch 2 parabolic\n" + kData), "");
  EXPECT_TRUE(d.itrans.allocated());
  EXPECT_EQ(d.itrans.extent(), 1000000);
  EXPECT_EQ(d.itrans.stored(), 0U);
  // 1000000 from npar, 3 from nparfile and 5 from nparsec; nequation is not part of the sum.
  EXPECT_EQ(d.npartot, 1000008);
  EXPECT_EQ(d.apar.extent(), 1000008);
  EXPECT_EQ(d.dercom.get(7), 1) << "DERCOM is 1 unless given";
  EXPECT_TRUE(d.eqn_text_fin.allocated());
  EXPECT_EQ(d.eqn_text_fin.base(), 0);
  EXPECT_EQ(d.eqn_text_fin.get(0), 0);
  // At most one element may take storage, which leaves room for element 0 having been written.
  EXPECT_LE(d.eqn_text_fin.stored(), 1U);
  EXPECT_EQ(d.eqn2sec.stored(), 0U);
}

TEST(ParameterGroups, NoEquationArraysWithoutEquations) {
  // nequation keeps the value a new VornData has, and neither array is then declared. allocated()
  // tells this apart from an array that is declared with nothing stored.
  VornData d = counts(1);
  ASSERT_EQ(read_groups(d, "* parameter groups\ng relative 0.1 0 switch 2 parabolic\n" + kData), "");
  EXPECT_FALSE(d.eqn_text_fin.allocated());
  EXPECT_FALSE(d.eqn2sec.allocated());
}

TEST(ParameterGroups, ParameterTotalBeyondItsRangeIsAMemoryFailure) {
  // INT_MAX plus 1 from nparsec does not fit an int. The total has to be caught before it is used
  // as a size, and is reported as a memory failure.
  VornData d = counts(1, INT_MAX);
  d.nparsec = 1;
  d.nequation = 1;
  EXPECT_EQ(read_groups(d, "* parameter groups\ng relative 0.1 0 switch 2 parabolic\n" + kData),
            "Cannot allocate sufficient memory to continue execution.");
}

}  // namespace
}  // namespace vcost
