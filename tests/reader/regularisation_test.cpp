/*
 * Exercises the one reader function that handles both the regularisation and the pareto section,
 * where the run mode in VornData decides which section is sought. Each test prepares a VornData,
 * passes section text through the fixture's read() to run(), and compares the returned message
 * with the expected one, "" meaning accepted. The reader writes into the fixture's own VornData,
 * so stored values are checked on that object afterwards. Tests that read more than once call
 * reset() in between, because settings left by one read would otherwise reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

struct Case {
  std::string text;
  std::string message;  // "" when the section is accepted
};

// Runs the section reader on `text` (its header included); returns the
// failure message or "".
std::string run(VornData& d, LineReader& in, const std::string& text) {
  // The context is built from the caller's data and line reader, and the tests rely on this: they
  // inspect both after the call returns, while the context itself lasts only for this one read.
  ReadContext ctx{d, in};
  return testing_support::run_section(read_regularisation_and_pareto, ctx, text);
}

// ---- regularisation ----------------------------------------------------------------

class RegularisationSection : public ::testing::Test {
 protected:
  VornData d;
  LineReader in;

  void reset() {
    d = VornData{};
    d.vornmode = VornMode::regularisation;
  }
  void SetUp() override { reset(); }

  std::string read(const std::string& line1, const std::string& line2 = "1.0 1.0e-10 1.0e10",
                   const std::string& line3 = "1.3 1.0e-2") {
    return run(d, in, "* regularisation\n" + line1 + "\n" + line2 + "\n" + line3 + "\n");
  }
};

TEST_F(RegularisationSection, ThreeLinesStored) {
  ASSERT_EQ(read("10.0 10.5", "1.0 1.0e-10 1.0e10 linreg continue", "1.3 1.0e-2 1"), "");
  EXPECT_EQ(d.phimlim, 10.0);
  EXPECT_EQ(d.phimaccept, 10.5);
  EXPECT_EQ(d.fracphim, -1.0E30);
  EXPECT_EQ(d.memsave, -1);
  EXPECT_EQ(d.wfinit, 1.0);
  EXPECT_EQ(d.wfmin, 1.0e-10);
  EXPECT_EQ(d.wfmax, 1.0e10);
  EXPECT_EQ(d.linreg, 1);
  EXPECT_EQ(d.regcontinue, 1);
  EXPECT_EQ(d.wffac, 1.3);
  EXPECT_EQ(d.wftol, 1.0e-2);
  EXPECT_EQ(d.iregadj, 1);
  EXPECT_EQ(d.noptregadj, 1);
  EXPECT_EQ(d.regweightrat, 100.0);
}

// The reader accepts the American spelling and a capital letter in the header. The text goes
// straight to run(), since read() would add its own header.
TEST_F(RegularisationSection, HeaderWithZ) {
  EXPECT_EQ(run(d, in, "* Regularization\n10 10.5\n1 1 1\n1 1\n"), "");
  EXPECT_EQ(d.phimaccept, 10.5);
}

// A keyword setting is taken out of the line wherever it stands, before or after the two numbers,
// and in either letter case. LAMBDA_FOR_REG is rounded to the nearest whole number, so 0.4 is
// stored as 0.
TEST_F(RegularisationSection, KeywordSettings) {
  ASSERT_EQ(read("10.0 10.5 reg2measrat=0.3"), "");
  EXPECT_EQ(d.reg2measrat, 0.3);
  EXPECT_EQ(d.phimaccept, 10.5);
  reset();
  ASSERT_EQ(read("lambda_for_reg=0.4 10.0 10.5"), "");
  EXPECT_EQ(d.lambdareg, 0);
  reset();
  // LAMBDA_FOR_REG=1 is accepted only while LSQRMODE is 1, and this must be set after reset(),
  // which wipes it.
  d.lsqrmode = 1;
  ASSERT_EQ(read("10.0 10.5 LAMBDA_FOR_REG=1"), "");
  EXPECT_EQ(d.lambdareg, 1);
}

// The third entry can be either FRACPHIM or the memsave word, and the word may also follow
// FRACPHIM as a fourth entry.
TEST_F(RegularisationSection, Line1Words) {
  ASSERT_EQ(read("10 10.5 nomemsave nocg"), "");
  EXPECT_EQ(d.memsave, 0);
  reset();
  ASSERT_EQ(read("10 10.5 0.1 NOMEMSAVE"), "");
  EXPECT_EQ(d.fracphim, 0.1);
  EXPECT_EQ(d.memsave, 0);
  // Zero and negative FRACPHIM values are not errors; they end as the same -1.0E30 that is stored
  // when the entry is absent.
  for (const char* fracphim : {"0", "-3"}) {
    reset();
    ASSERT_EQ(read(std::string("10 10.5 ") + fracphim), "");
    EXPECT_EQ(d.fracphim, -1.0E30);
  }
  reset();
  ASSERT_EQ(read("10 10.9"), "") << "PHIMACCEPT may be up to ten percent above PHIMLIM";
}

TEST_F(RegularisationSection, Failures) {
  const std::string illegal2 = "Illegal entry on line 2 of file case.vrn. Check with VORNCHEK.";
  const std::string phimaccept =
      "PHIMACCEPT must be slightly greater (no more than 5 percent) than PHIMLIM at line 2 of file case.vrn.";
  // Each row holds the first section line, the expected message, and then optionally the second
  // and third section lines. The message comes second so that rows which need only the first line
  // can stop there. The LAMBDA_FOR_REG rows with 1.6 and -0.6 pin the rounding: they become 2 and
  // -1 and are refused, whereas cutting off the fraction would give 1 and 0. "nocg" is refused
  // after a FRACPHIM value although it is accepted after "nomemsave".
  const std::vector<std::vector<std::string>> cases{
      {"10 10.5 reg2measrat=1.0", "REG2MEASRAT must be less than 1.0 at line 2 of file case.vrn."},
      {"10 10.5 lambda_for_reg=1.6", "LAMBDA_FOR_REG must be set to 0 or 1 at line 2 of file case.vrn."},
      {"10 10.5 lambda_for_reg=-0.6", "LAMBDA_FOR_REG must be set to 0 or 1 at line 2 of file case.vrn."},
      {"10 10.5 lambda_for_reg=1",
       "As presently programmed, LAMBDA_FOR_REG cannot be set to 1 unless LSQRMODE is set to 1."},
      {"10", "Insufficient entries on line 2 of file case.vrn."},
      {"10 x", illegal2},
      {"10 10.5 1.0", "FRACPHIM must be less than one at line 2 of file case.vrn."},
      {"10 10.5 memsave", "VORN_MX does not support \"memsave\" at line 2 of file case.vrn."},
      {"10 10.5 0.1 memsave", "VORN_MX does not support \"memsave\" at line 2 of file case.vrn."},
      {"10 10.5 0.1 nocg", illegal2},
      {"10 10.5 nomemsave cg",
       "Use of the CG solver is no longer supported by VORN: error occurs at line 2 of file case.vrn."},
      {"10 10.5 nomemsave other", illegal2},
      {"10 10.5 fast", illegal2},
      {"0 10.5", "PHIMLIM and PHIMACCEPT must be positive on line 2 of file case.vrn."},
      {"10 -1", "PHIMLIM and PHIMACCEPT must be positive on line 2 of file case.vrn."},
      {"10 10", phimaccept},
      {"10 9", phimaccept},
      {"10 11.1", phimaccept},
      {"10 10.5", "Insufficient entries on line 3 of file case.vrn.", "1 2"},
      {"10 10.5", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK.", "1 2 3 linear"},
      {"10 10.5", "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK.", "1 2 x"},
      {"10 10.5", "Insufficient entries on line 4 of file case.vrn.", "1 2 3", "1.3"},
      {"10 10.5", "IREGADJ must be 0, 1, 2, 3, 4 or 5 at line 4 of file case.vrn.", "1 2 3", "1.3 0.01 6"},
      {"10 10.5", "Illegal entry on line 4 of file case.vrn. Check with VORNCHEK.", "1 2 3", "1.3 0.01 1.5"},
      {"10 10.5", "If IREGADJ is set to 4, two entries must follow its value on line 4 of file case.vrn.", "1 2 3",
       "1.3 0.01 4 2"},
      {"10 10.5", "If IREGADJ is set to 5, three entries must follow its value on line 4 of file case.vrn.",
       "1 2 3", "1.3 0.01 5 2"},
      {"10 10.5", "If IREGADJ is set to 5, three entries must follow its value on line 4 of file case.vrn.",
       "1 2 3", "1.3 0.01 5 2 100"},
      {"10 10.5", "NOPTREGADJ must be greater than zero at line 4 of file case.vrn.", "1 2 3", "1.3 0.01 4 0 100"},
      {"10 10.5", "Illegal value supplied for REGWEIGHTRAT regularisation control variable.", "1 2 3",
       "1.3 0.01 4 1 0.5"},
      {"10 10.5", "Illegal value supplied for REGWEIGHTRAT regularisation control variable.", "1 2 3",
       "1.3 0.01 5 1 -0.5 0.1"},
      {"10 10.5", "Illegal value supplied for REGSINGTHRESH at line 4 of file case.vrn.", "1 2 3",
       "1.3 0.01 5 1 2 1.0"},
      {"10 10.5", "Illegal value supplied for REGSINGTHRESH at line 4 of file case.vrn.", "1 2 3",
       "1.3 0.01 5 1 2 0"},
  };
  // Every row starts from fresh data, so a row cannot pass or fail because of values stored by the
  // row before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] + " / " + (c.size() > 2 ? c[2] : "") + " / " + (c.size() > 3 ? c[3] : ""));
    reset();
    // Absent lines are left to read()'s defaults and not passed as "", which would put an empty
    // line in the section and change what is being tested.
    EXPECT_EQ(c.size() == 2   ? read(c[0])
              : c.size() == 3 ? read(c[0], c[2])
                              : read(c[0], c[2], c[3]),
              c[1]);
  }
}

// LSQRMODE is 1 here so that the refusal tied to LSQRMODE cannot be the one returned, leaving only
// the conflict between the two keywords.
TEST_F(RegularisationSection, LambdaWithReg2measrat) {
  d.lsqrmode = 1;
  EXPECT_EQ(read("10 10.5 reg2measrat=0.2 lambda_for_reg=1"),
            "If LAMBDA_FOR_REG is set to 1, then REG2MEASRAT must be set to 0 or ommitted from \"regularisation\" "
            "section of VORN control file.");
}

// The sign of REGWEIGHTRAT is treated differently by the two settings: with IREGADJ 5 the entry -2
// is stored as 2.0, with IREGADJ 4 it stays -2.0. The failure table shows that -0.5 is refused
// under IREGADJ 5, so a negative entry is still judged by its size.
TEST_F(RegularisationSection, RegweightratSign) {
  ASSERT_EQ(read("10 10.5", "1 2 3", "1.3 0.01 5 3 -2 0.5"), "");
  EXPECT_EQ(d.iregadj, 5);
  EXPECT_EQ(d.noptregadj, 3);
  EXPECT_EQ(d.regweightrat, 2.0);
  EXPECT_EQ(d.regsingthresh, 0.5);
  reset();
  ASSERT_EQ(read("10 10.5", "1 2 3", "1.3 0.01 4 3 -2"), "");
  EXPECT_EQ(d.regweightrat, -2.0);
}

// In estimation mode both sections hold nonsense and still give no error. The line number of 0
// proves that the reader did not read even one line, which is stronger than having read and
// ignored them.
TEST_F(RegularisationSection, OtherModesReadNeither) {
  d.vornmode = VornMode::estimation;
  EXPECT_EQ(run(d, in, "* regularisation\nnonsense\n* pareto\nnonsense\n"), "");
  EXPECT_EQ(in.line_number(), 0);
}

// In regularisation mode the section is compulsory, so text holding only another header fails with
// a message naming the section.
TEST_F(RegularisationSection, MissingHeader) {
  EXPECT_EQ(run(d, in, "* distribution files\n"),
            "Cannot find \"regularisation\" section header in VORN control file case.vrn.");
}

// ---- pareto ------------------------------------------------------------------------

// Parameter groups "sw" (FORCEN switch) and "plain" (always_2); rows h1, h2
// in group heads, h3 in group zero with weight 0, prior information pi1 in
// group prefer; group empty has no members.
class ParetoSection : public ::testing::Test {
 protected:
  VornData d;
  LineReader in;

  // Builds the state that the pareto section depends on: parameter groups, parameters, observation
  // groups and weighted rows. Tests alter single values after this call to reach one condition, so
  // changing a group, weight or row number here shifts the results expected in many of them.
  void reset() {
    d = VornData{};
    d.vornmode = VornMode::pareto;
    d.npargp = 2;
    d.pargnme(1).assign("sw");
    d.forcen(1) = 1;
    d.pargnme(2).assign("plain");
    // FORCEN 2 never switches, so the adjustable parameter in this group does not trigger the
    // refusal of derivative switching.
    d.forcen(2) = 2;
    d.npar = 2;
    // With its only member fixed, group sw may keep its switching FORCEN without stopping the run.
    // Making this parameter adjustable would make nearly every pareto test fail before the section
    // is read.
    d.itrans(1) = -1000000;  // fixed, in group sw
    d.ipargp(1) = 1;
    d.itrans(2) = 1;
    d.ipargp(2) = 2;
    const std::vector<std::string> groups{"heads", "prefer", "zero", "empty"};
    d.nobsgp = static_cast<int>(groups.size());
    for (int g = 1; g <= d.nobsgp; ++g) {
      d.obgnme(g).assign(groups[static_cast<std::size_t>(g - 1)]);
      // The name index must be filled along with the names and hold the same numbers, as the
      // expected group numbers are positions in this list: heads 1, prefer 2, zero 3, empty 4.
      d.obsgp_index.insert(d.obgnme, g);
      d.covind(g) = 0;
    }
    struct Row {
      const char* name;
      int group;
      double weight;
    };
    const std::vector<Row> rows{{"h1", 1, 1.0}, {"h2", 1, 2.0}, {"h3", 3, 0.0}, {"pi1", 2, 1.0}};
    d.nobs = 3;
    d.nprior = 1;
    // The row count is observations plus prior information, 3 + 1. Rows up to nobs are
    // observations and later ones are prior information, so pi1 is row 4.
    d.nxrow = 4;
    for (int r = 1; r <= d.nxrow; ++r) {
      // VornData's arrays are indexed from 1 and the vector from 0, hence the shift by one.
      const Row& row = rows[static_cast<std::size_t>(r - 1)];
      d.aobs(r).assign(row.name);
      d.nobgnm(r) = row.group;
      d.owght(r) = row.weight;
    }
  }
  void SetUp() override { reset(); }

  std::string read(const std::string& lines) { return run(d, in, "* pareto\n" + lines); }
};

TEST_F(ParetoSection, AcceptedSection) {
  ASSERT_EQ(read("prefer\n0.0 1.0 5\n4 2 3\n1\nH2 below 1.5 3\n2\npi1, h1 h3\n"), "");
  EXPECT_EQ(d.par_nobgnm, 2);
  EXPECT_EQ(d.par_wtfac_start, 0.0);
  EXPECT_EQ(d.par_wtfac_fin, 1.0);
  EXPECT_EQ(d.num_wtfac_inc, 5);
  EXPECT_EQ(d.num_iter_start, 4);
  EXPECT_EQ(d.num_iter_gen, 2);
  EXPECT_EQ(d.num_iter_fin, 3);
  EXPECT_EQ(d.alt_term, 1);
  EXPECT_EQ(d.nobs_term, 2);
  EXPECT_EQ(d.n_above_below, -1);
  EXPECT_EQ(d.obs_thresh, 1.5);
  EXPECT_EQ(d.num_iter_thresh, 3);
  EXPECT_EQ(d.nobs_report, 2);
  EXPECT_EQ(d.iobs_report.get(1), 4);
  EXPECT_EQ(d.iobs_report.get(2), 1);
}

// The group name may be quoted either way, indented, or in capitals; all three forms must find
// group 1.
TEST_F(ParetoSection, GroupLineForms) {
  for (const char* line : {"'Heads'", "\"HEADS\"", "   heads"}) {
    SCOPED_TRACE(line);
    reset();
    ASSERT_EQ(read(std::string(line) + "\n0 1 1\n0 1 0\n0\n0\n"), "");
    EXPECT_EQ(d.par_nobgnm, 1);
  }
}

// A group whose members all have zero weight is normally refused, but is accepted once it has a
// covariance matrix. The failure table holds the same group without one.
TEST_F(ParetoSection, ZeroWeightGroupWithCovarianceMatrix) {
  d.covind(3) = 1;
  EXPECT_EQ(read("zero\n0 1 1\n0 1 0\n0\n0\n"), "");
}

// The refusal needs both a switching FORCEN and an adjustable member in the same group. The three
// parts cover a fixed member, that member made adjustable with FORCEN 4, and a log-transformed
// parameter moved into the group beside the fixed one.
TEST_F(ParetoSection, SwitchingDerivatives) {
  EXPECT_EQ(read("heads\n0 1 1\n0 1 0\n0\n0\n"), "") << "group sw has no adjustable member";
  reset();
  d.itrans(1) = 0;
  d.forcen(1) = 4;
  EXPECT_EQ(read("heads\n0 1 1\n0 1 0\n0\n0\n"),
            "Parameter group \"sw\" has a FORCEN setting of \"switch_5\". Derivative increment switching is not "
            "allowed when VORN is run in PARETO mode.");
  reset();
  d.ipargp(2) = 1;  // the log parameter joins group sw
  EXPECT_EQ(read("* pareto\n"),
            "Parameter group \"sw\" has a FORCEN setting of \"switch\". Derivative increment switching is not "
            "allowed when VORN is run in PARETO mode.")
      << "checked before the header is sought";
}

TEST_F(ParetoSection, Failures) {
  const std::string illegal = "Illegal entry on line {n} of file case.vrn. Check with VORNCHEK.";
  // Takes the template by value, so one string serves many rows. The text must contain "{n}": if
  // it did not, find() would return npos and replace() would throw.
  auto at = [](std::string m, int n) { return m.replace(m.find("{n}"), 3, std::to_string(n)); };
  const std::vector<Case> cases{
      {"nogroup\n", "Unknown observation group \"nogroup\" at line 2 of file case.vrn."},
      {"heads extra words\n", "Unknown observation group \"heads extra\" at line 2 of file case.vrn."},
      {"empty\n",
       "Observation group \"empty\" cited at line 2 of file case.vrn has no members. It must not be used for "
       "Pareto weights adjustment."},
      {"zero\n",
       "Observation group \"zero\" cited at line 2 of file case.vrn has no non-zero-weighted members. It must "
       "not be used for Pareto weights adjustment."},
      {"heads\n0 1\n", "Insufficient entries on line 3 of file case.vrn."},
      {"heads\n-1 1 1\n", at(illegal, 3)},
      {"heads\n0.5 0.4 1\n", at(illegal, 3)},
      {"heads\n0 1 0\n", at(illegal, 3)},
      {"heads\n0 1 1.5\n", at(illegal, 3)},
      {"heads\n0 1 1\n0 1\n", "Insufficient entries on line 4 of file case.vrn."},
      {"heads\n0 1 1\n-1 1 0\n", at(illegal, 4)},
      {"heads\n0 1 1\n0 0 0\n", at(illegal, 4)},
      {"heads\n0 1 1\n0 1 -1\n", at(illegal, 4)},
      {"heads\n0 1 1\n0 1 0\n2\n", at(illegal, 5)},
      {"heads\n0 1 1\n0 1 0\n,\n", "Insufficient entries on line 5 of file case.vrn."},
      {"heads\n0 1 1\n0 1 0\n1\nh1 above 1\n", "Insufficient entries on line 6 of file case.vrn."},
      {"heads\n0 1 1\n0 1 0\n1\nh9 above 1 1\n",
       "Unknown observation/prior information item \"h9\" at line 6 of file case.vrn."},
      {"heads\n0 1 1\n0 1 0\n1\nh1 over 1 1\n", at(illegal, 6)},
      {"heads\n0 1 1\n0 1 0\n1\nh1 above x 1\n", at(illegal, 6)},
      {"heads\n0 1 1\n0 1 0\n1\nh1 above 1 0\n", at(illegal, 6)},
      {"heads\n0 1 1\n0 1 0\n0\n-1\n", at(illegal, 6)},
      {"heads\n0 1 1\n0 1 0\n0\n2\nh1\n", "Insufficient entries on line 7 of file case.vrn."},
      {"heads\n0 1 1\n0 1 0\n0\n2\nh1 'h 9'\n",
       "Unknown observation/prior information item \"h 9\" at line 7 of file case.vrn."},
      {"heads\n0 1 1\n0 1 0\n0\n1\n", "Unexpected end encountered to file case.vrn."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    EXPECT_EQ(read(c.text), c.message);
  }
}

// With duplicates in place, rows 1 to 6 are named h1, h2, h1, pi1, h2, pi1. The first match must
// win, giving 4, 2 and 1 for "pi1 h2 h1". A lookup in which later entries overwrite earlier ones
// would give 6, 5 and 3.
TEST_F(ParetoSection, ItemsAreFoundInRowOrder) {
  d.nprior = 3;
  d.nxrow = 6;
  d.aobs(5).assign("h2");  // a label equal to an observation name
  d.aobs(6).assign("pi1");  // a label given twice
  d.aobs(3).assign("h1");   // an observation name given twice
  ASSERT_EQ(read("heads\n0 1 1\n0 1 0\n0\n3\npi1 h2 h1\n"), "");
  EXPECT_EQ(d.iobs_report.get(1), 4);
  EXPECT_EQ(d.iobs_report.get(2), 2);
  EXPECT_EQ(d.iobs_report.get(3), 1);
}

// The only member of prefer is pi1, which lies beyond nobs, so the search for members must run
// over all nxrow rows. A report count of 0 leaves the report list unallocated, so code using it
// has to look at nobs_report first.
TEST_F(ParetoSection, PriorInformationOnlyGroupHasMembers) {
  ASSERT_EQ(read("prefer\n0 1 1\n0 1 0\n0\n0\n"), "");
  EXPECT_EQ(d.nobs_report, 0);
  EXPECT_FALSE(d.iobs_report.allocated());
}

}  // namespace
}  // namespace vcost
