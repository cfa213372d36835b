/*
 * Checks how the parameter data section is read: parameter lines, tied-parameter lines, equations
 * and file parameters, and the counts and arrays left for later sections. A test takes a VornData
 * from store(), sets the counts and options it needs, and only then hands it to read_data() with a
 * section body, because the arrays are sized there from those counts. The result is the failure
 * message, empty on success, after which the fields are compared. Two parameterized suites hold
 * the failing bodies in tables. Line numbers in messages count from the first line of the body, as
 * the section header is not part of it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

#include "reader_test_support.h"

namespace vcost {
namespace {

// The code in itrans for a fixed parameter. An untransformed one has 0, a log-transformed one 1,
// and a tied one minus the number of its parent, so a tie to parameter 1000000 gives this same
// value.
constexpr int kFixed = -1000000;
constexpr int kTiedNoParent = -99999999;
// The header that ends the section. A body without it fails with the message about an unexpected
// end, even when every line before is good.
const std::string kObsGroups = "* observation groups\n";
const std::string kIllegal1 = "Illegal entry on line 1 of file case.vrn. Check with VORNCHEK.";

// A store as the sections before the parameter data leave it: the counts,
// and the groups g1, g2, g3.
VornData store(int npar, int nobs = 10, int nprior = 0) {
  VornData d;
  d.npar = npar;
  d.nobs = nobs;
  d.nprior = nprior;
  d.nobsgp = 2;
  d.ntplfle = 1;
  d.ninsfle = 1;
  d.numcom = 2;
  d.npargp = 3;
  // The array counts from 0 here and the control file from 1, so this is the limit that
  // absolute(3) refers to. Since the others are left unset, absolute(4) is a fault.
  d.absparmax[2] = 0.5;  // ABSPARMAX(3) given
  const char* groups[] = {"g1", "g2", "g3"};
  for (int g = 1; g <= 3; ++g) {
    d.pargnme(g).assign(groups[g - 1]);
    // The index is handed the array and a number, not the name itself, so the name must already be
    // stored at that number.
    d.pargp_index.insert(d.pargnme, g);
  }
  return d;
}

// Declares the parameter arrays as the groups header does.
void declare(VornData& d) {
  d.itrans.allocate(d.npar);
  d.parchglim.allocate(d.npar);
  d.parlbnd.allocate(d.npar);
  d.parubnd.allocate(d.npar);
  d.ipargp.allocate(d.npar);
  d.scale.allocate(d.npar);
  d.offset.allocate(d.npar);
  d.dercom.allocate(d.npar, 1);
  // One run of names holds the parameters, then the file parameters, then the secondary
  // parameters. With two of each, the file parameters are numbers 3 and 4 and the secondary ones 5
  // and 6.
  d.npartot = d.npar + d.nparfile + d.nparsec;
  d.apar.allocate(d.npartot);
  d.pval.allocate(d.npartot, 0.0);
  if (d.nequation != 0) {
    // One entry more than there are equations, as entry 0 holds the start of the first text. The
    // count is widened before 1 is added because a test declares INT_MAX equations, which would
    // overflow an int.
    d.eqn_text_fin.allocate(static_cast<long long>(d.nequation) + 1, 0, 0);
    d.eqn2sec.allocate(d.nequation);
  }
}

// Reads the section body `text` (the lines after its header); returns the
// failure message, empty on success.
std::string read_data(VornData& d, const std::string& text) {
  // The arrays are sized from the counts in `d` at this moment, so a test must set nequation,
  // nparsec and nparfile before calling.
  declare(d);
  return testing_support::run_section(read_parameter_data, d, text);
}

// One line for each kind of parameter, with letter case mixed, entries beyond the tenth on p2, and
// a negative scale on p5. The bounds of p3 are upside down, 10 above 1, and its value 50 lies
// outside them: a fixed parameter may have that, while an adjustable one with equal bounds is
// refused in the table below. The last line gives p4 its parent.
TEST(ParameterData, ParameterLineFields) {
  VornData d = store(5);
  const std::string text =
      "P1 LOG Factor 1.5 0.1 10 G2 2.0 0.5 2\n"
      "p2 none relative 5 0 10 g1 1 0 1 extra entries\n"
      "p3 fixed absolute(3) 50 10 1 none 1 0\n"
      "p4 tied factor 1 0 2 g3 1 0\n"
      "p5 none absolute(3) 1 0 2 g1 -1 0\n"
      "p4 p2\n" +
      kObsGroups;
  ASSERT_EQ(read_data(d, text), "");
  EXPECT_EQ(d.apar.get(1).view(), "p1");
  EXPECT_EQ(d.itrans.get(1), 1);
  EXPECT_EQ(d.ipargp.get(1), 2);

  EXPECT_EQ(d.itrans.get(2), 0);
  EXPECT_EQ(d.itrans.get(3), kFixed);
  // The group "none" is number 0, which no real group has, as they count from 1.
  EXPECT_EQ(d.ipargp.get(3), 0);

  EXPECT_EQ(d.itrans.get(4), -2) << "tied to p2";
  EXPECT_EQ(d.ipargp.get(4), 3) << "a tied parameter may name a group";

  // The change limits, values, bounds, scales, offsets and DERCOM are checked
  // (the failure table below) and read by no later step: none is kept.
  for (const std::size_t stored : {d.parchglim.stored(), d.pval.stored(), d.parlbnd.stored(), d.parubnd.stored(),
                                   d.scale.stored(), d.offset.stored(), d.dercom.stored()})
    EXPECT_EQ(stored, 0U);

  // The adjustable parameters are p1, p2 and p5; the fixed p3 and the tied p4 are not counted.
  EXPECT_EQ(d.nespar, 3);
  EXPECT_EQ(d.par_index.find(d.apar, "p5"), 5);
}

// The end of this section also sizes the arrays that later sections fill, so their extents are
// checked here against the counts set by store().
TEST(ParameterData, JacobianAndLaterArrays) {
  VornData d = store(2, 7, 3);
  ASSERT_EQ(read_data(d, "a none factor 1 0 2 g1 1 0\nb fixed factor 1 0 2 none 1 0\n" + kObsGroups), "");
  // One row for each observation and each item of prior information: 7 + 3.
  EXPECT_EQ(d.nxrow, 10);
  EXPECT_EQ(d.xdim1, 10);
  // One column for each adjustable parameter, and b is fixed.
  EXPECT_EQ(d.xdim2, 1);
  EXPECT_TRUE(d.x.allocated());
  EXPECT_EQ(d.aobs.extent(), 10);
  EXPECT_EQ(d.aobs.stored(), 0U) << "nothing is stored before the observation lines fill it";
  EXPECT_EQ(d.nobgnm.extent(), 10);
  EXPECT_EQ(d.modval_o.extent(), 10);
  EXPECT_EQ(d.obgnme.extent(), 2);
  EXPECT_EQ(d.gtarg.get(2), -1.1E35);
  EXPECT_EQ(d.regulgroup.get(2), 0);
  EXPECT_EQ(d.comlin.extent(), 2);
  EXPECT_EQ(d.tempfle.extent(), 1);
  EXPECT_EQ(d.outfle.extent(), 1);
  EXPECT_EQ(d.covfile.extent(), 2);
}

// With these two settings and no prior information the matrix is cut to a single cell, while nxrow
// still counts all 500 observations. Later code must therefore not take nxrow for the matrix's own
// row count.
TEST(ParameterData, NoptmaxZeroWithoutPriorGivesOneCell) {
  VornData d = store(1, 500);
  d.noptmax = -1;
  d.ifinstopflag = 1;
  ASSERT_EQ(read_data(d, "a none factor 1 0 2 g1 1 0\n" + kObsGroups), "");
  EXPECT_EQ(d.nxrow, 500);
  EXPECT_EQ(d.xdim1, 1);
  EXPECT_EQ(d.xdim2, 1);

  VornData e = store(1, 500, 2);
  e.noptmax = -1;
  e.ifinstopflag = 1;
  ASSERT_EQ(read_data(e, "a none factor 1 0 2 g1 1 0\n" + kObsGroups), "");
  // The settings are the same as above, but two items of prior information bring back the full
  // height, 500 + 2.
  EXPECT_EQ(e.xdim1, 502) << "prior information needs its rows";
}

// INT_MAX observations and one item of prior information make a row count that an int cannot hold.
// The sum must be caught before it wraps round, and it is reported as a lack of memory.
TEST(ParameterData, RowCountBeyondItsRangeIsAMemoryFailure) {
  VornData d = store(1, INT_MAX, 1);
  EXPECT_EQ(read_data(d, "a none factor 1 0 2 g1 1 0\n" + kObsGroups),
            "Cannot allocate sufficient memory to continue execution.");
}

// Equations and file parameters may stand before, between and after the parameter lines, and an
// equation may use p1 before the line that defines it. The last two lines come after the last
// parameter and are read in the second phase, where tied-parameter lines are also accepted.
TEST(ParameterData, EquationsAndFileParametersAroundParameterLines) {
  VornData d = store(2);
  d.nequation = 3;
  d.nparsec = 2;
  d.nparfile = 2;
  const std::string text =
      "S1 = 2 * P1\n"
      "f1 file_parameter\n"
      "p1 none factor 1 0 2 g1 1 0\n"
      "s2=   log10(p1)\n"
      "p2 none factor 1 0 2 g1 1 0\n"
      "F2 FILE_PARAMETER whatever\n"
      "s1 = p1 + 1\n" +
      kObsGroups;
  ASSERT_EQ(read_data(d, text), "");
  EXPECT_EQ(d.apar.get(3).view(), "f1");
  EXPECT_EQ(d.apar.get(4).view(), "f2");
  EXPECT_EQ(d.apar.get(5).view(), "s1");
  EXPECT_EQ(d.apar.get(6).view(), "s2");
  // The right-hand sides are joined with nothing between them, in lower case and without the
  // blanks around them, so only the end positions below tell them apart.
  EXPECT_EQ(d.eqn_text, "2 * p1log10(p1)p1 + 1");
  EXPECT_EQ(d.eqn_text_fin.get(0), 0);
  // Each entry is the end of one text in the joined string: 6 characters, then 6 + 9 = 15, then 15
  // + 6 = 21. Equation i runs from entry i - 1 to entry i.
  EXPECT_EQ(d.eqn_text_fin.get(1), 6);
  EXPECT_EQ(d.eqn_text_fin.get(2), 15);
  EXPECT_EQ(d.eqn_text_fin.get(3), 21);
  // Gives for each equation the number of its secondary parameter, counted among the secondary
  // ones alone: s1 is 1 here although it is name 5 in apar.
  EXPECT_EQ(d.eqn2sec.get(1), 1);
  EXPECT_EQ(d.eqn2sec.get(2), 2);
  EXPECT_EQ(d.eqn2sec.get(3), 1) << "a second equation for s1 counts once";
}

TEST(ParameterData, SecondaryNameMayEqualAParameterName) {
  VornData d = store(1);
  d.nequation = 1;
  d.nparsec = 1;
  ASSERT_EQ(read_data(d, "p1 = 2\np1 none factor 1 0 2 g1 1 0\n" + kObsGroups), "");
  // The equation comes first in the body, yet the lookup gives the parameter, number 1. The
  // secondary parameter of the same name is stored after it, as number 2.
  EXPECT_EQ(d.par_index.find(d.apar, "p1"), 1);
  EXPECT_EQ(d.apar.get(2).view(), "p1");
}

TEST(ParameterData, SecondPhaseSkippedWhenNothingIsDue) {
  // Without tied parameters the line after the last parameter is not read
  // as a tied-parameter line; the header search passes over it.
  VornData d = store(1);
  // Read as a tied-parameter line this would fail, since "nonsense" names no parameter. With no
  // tie, equation or file parameter outstanding, nothing makes the reader look at it.
  ASSERT_EQ(read_data(d, "p1 none factor 1 0 2 g1 1 0\nnonsense here\n" + kObsGroups), "");
}

// The first line ties c to a, code -1, and the second to b, code -2. The last one read wins, and
// the repeat is no fault.
TEST(ParameterData, LaterTiedLineReplacesTheParent) {
  VornData d = store(3);
  ASSERT_EQ(read_data(d,
                      "a none factor 1 0 2 g1 1 0\nb log factor 1 0.1 2 g1 1 0\nc tied factor 1 0 2 none 1 0\n"
                      "c a\nc b\n" +
                          kObsGroups),
            "");
  EXPECT_EQ(d.itrans.get(3), -2);
}

// A name is cut to 12 characters where it is defined, so the 13 letters ending in m are stored
// without the m, and a tied line finds the parameter by the 12 that remain.
TEST(ParameterData, LongNames) {
  VornData d = store(2);
  ASSERT_EQ(read_data(d, "abcdefghijklm none factor 1 0 2 g1 1 0\nt tied factor 1 0 2 none 1 0\nt abcdefghijkl\n" +
                             kObsGroups),
            "");
  EXPECT_EQ(d.apar.get(1).view(), "abcdefghijkl");
  EXPECT_EQ(d.itrans.get(2), -1);

  // A parent's name is not cut before the lookup, so the full spelling from the definition does
  // not match the stored one, and the message quotes all 13 letters.
  VornData e = store(2);
  EXPECT_EQ(read_data(e, "abcdefghijklm none factor 1 0 2 g1 1 0\nt tied factor 1 0 2 none 1 0\nt abcdefghijklm\n" +
                             kObsGroups),
            "Unrecognised parameter \"abcdefghijklm\" at line 3 of file case.vrn.");
}

TEST(ParameterData, TiedToTheMillionthParameter) {
  // With a million parameters, tying to the last one gives the code -1000000,
  // which is also the code of a fixed parameter; the tie must still be seen as
  // a tie, so that a later line may replace its parent.
  constexpr int n = 1000000;
  VornData d = store(n);
  std::string text = "t tied factor 1 0 2 none 1 0\n";
  const std::string fixed = "p fixed factor 1 0 2 none 1 0\n";  // one name: the index stays small
  text.reserve(static_cast<std::size_t>(n) * fixed.size());
  // Adds parameters 2 to 999999, so that `last` below becomes exactly number 1000000. The repeated
  // name p is accepted.
  for (int i = 2; i < n; ++i) text += fixed;
  text += "last none factor 1 0 2 g1 1 0\nt last\nt last\n" + kObsGroups;
  // The second "t last" is the real check. If the code left by the first were taken for that of a
  // fixed parameter, the line would be refused because t is not a tied parameter.
  ASSERT_EQ(read_data(d, text), "");
  EXPECT_EQ(d.itrans.get(1), -1000000);
  EXPECT_EQ(d.nespar, 1);
}

// `what` labels the row when it fails, `text` is the section body, and `message` is the whole
// expected message, compared exactly.
struct DataFailure {
  const char* what;
  std::string text;
  std::string message;
};

class ParameterDataFailure : public testing::TestWithParam<DataFailure> {};

// Two parameters; one equation, one secondary parameter, one file parameter.
TEST_P(ParameterDataFailure, Message) {
  // With these counts a complete body needs p1, p2, one equation and one file parameter. A row
  // that leaves one out on purpose expects the message for that shortage; a row with a fault on an
  // earlier line never gets so far.
  VornData d = store(2);
  d.nequation = 1;
  d.nparsec = 1;
  d.nparfile = 1;
  EXPECT_EQ(read_data(d, GetParam().text), GetParam().message) << GetParam().what;
}

const std::string kP2 = "p2 none factor 1 0 2 g1 1 0\n";
// These strings are built from one another when the program starts, in the order they stand in the
// file, so each must stay below the ones it uses.
const std::string kRest = kP2 + "s = 1\nf file_parameter\n" + kObsGroups;
// A complete body that reads without fault. Rows put a bad line before it, which makes the bad
// line number 1, or cut off its end.
const std::string kAll = "p1 none factor 1 0 2 g1 1 0\n" + kRest;

// Some rows fix the order of the checks. "p1 logx" is both short and misspelt, and the entry count
// is reported first; nine entries are the least. In the second phase "=3" gives the equation-count
// message when s = 1 has already used up the one equation allowed, and the syntax message when it
// has not. Ranges are tried on both sides: 0 and 11 for the absolute index, 0 and 3 for DERCOM
// with two command lines. Shortages of equations, file parameters or parents show only once the
// next header is reached.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParameterDataFailure,
    testing::Values(
        DataFailure{"equals in column 1", "=2\n" + kAll, "Improper equation syntax at line 1 of file case.vrn."},
        DataFailure{"one entry", "p1\n" + kAll, "Insufficient entries on line 1 of file case.vrn."},
        DataFailure{"eight entries", "p1 none factor 1 0 2 g1 1\n" + kRest,
                    "Insufficient entries on line 1 of file case.vrn."},
        DataFailure{"short line with a bad word", "p1 logx\n" + kRest,
                    "Insufficient entries on line 1 of file case.vrn."},
        DataFailure{"transformation", "p1 logx factor 1 0.1 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"change limit", "p1 none relativ 1 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"bare absolute", "p1 none absolute 1 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"absolute without parentheses", "p1 none absolute3 1 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"absolute without closing", "p1 none absolute(3 1 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"absolute index", "p1 none absolute(x) 1 0 2 g1 1 0\n" + kRest,
                    "Cannot read absolute change index at line 1 of file case.vrn."},
        DataFailure{"absolute index 11", "p1 none absolute(11) 1 0 2 g1 1 0\n" + kRest,
                    "Absolute change index out of range at line 1 of file case.vrn."},
        DataFailure{"absolute index 0", "p1 none absolute(0) 1 0 2 g1 1 0\n" + kRest,
                    "Absolute change index out of range at line 1 of file case.vrn."},
        DataFailure{"absparmax not given", "p1 none absolute(4) 1 0 2 g1 1 0\n" + kRest,
                    "Absolute change index (4) not assigned a value, yet referenced at line 1 of file case.vrn."},
        DataFailure{"absolute on log", "p1 log absolute(3) 1 0.1 2 g1 1 0\n" + kRest,
                    "Absolute change limit must not be assigned to log-transformed parameter at line 1 of file "
                    "case.vrn."},
        DataFailure{"initial value", "p1 none factor x 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"upper bound", "p1 none factor 1 0 x g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"log at zero", "p1 log factor 0 0.1 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"log lower bound zero", "p1 log factor 1 0 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"bounds equal", "p1 none factor 1 2 2 g1 1 0\n" + kRest, kIllegal1},
        DataFailure{"adjustable in none", "p1 none factor 1 0 2 none 1 0\n" + kRest,
                    "Only fixed and tied parameters can be assigned to the parameter group \"none\"; error at line "
                    "1 of file case.vrn."},
        DataFailure{"unknown group", "p1 none factor 1 0 2 g4 1 0\n" + kRest,
                    "Unknown parameter group \"g4\" at line 1 of file case.vrn."},
        DataFailure{"scale zero", "p1 none factor 1 0 2 g1 0.0 0\n" + kRest,
                    "Parameter assigned a scale of zero at line 1 of file case.vrn."},
        DataFailure{"offset", "p1 none factor 1 0 2 g1 1 x\n" + kRest, kIllegal1},
        DataFailure{"dercom 0", "p1 none factor 1 0 2 g1 1 0 0\n" + kRest,
                    "Value of DERCOM out of range at line 1 of VORN control file case.vrn."},
        DataFailure{"dercom above numcom", "p1 none factor 1 0 2 g1 1 0 3\n" + kRest,
                    "Value of DERCOM out of range at line 1 of VORN control file case.vrn."},
        DataFailure{"two file parameters", "f file_parameter\ng file_parameter\n" + kAll,
                    "Number of file-parameters exceeds NPARFILE in file case.vrn."},
        DataFailure{"two equations", "s = 1\ns = 2\n" + kAll,
                    "Number of equations exceeds NEQUATIONS in file case.vrn."},
        DataFailure{"equation count before syntax in phase 2", std::string("s = 1\n") + "p1 none factor 1 0 2 g1 1 0\n" + kP2 +
                                                                  "=3\n" + kObsGroups,
                    "Number of equations exceeds NEQUATIONS in file case.vrn."},
        DataFailure{"equals in column 1 in phase 2", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "=3\n" + kObsGroups,
                    "Improper equation syntax at line 3 of file case.vrn."},
        DataFailure{"phase 2 one entry", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "x\n" + kObsGroups,
                    "Insufficient entries on line 3 of file case.vrn."},
        DataFailure{"tied line names no parameter", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "q p1\n" + kObsGroups,
                    "Unrecognised parameter \"q\" at line 3 of file case.vrn."},
        DataFailure{"tied line for an adjustable one", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "p2 p1\n" +
                                                           kObsGroups,
                    "Parameter \"p2\" is not a tied parameter at line 3 of file case.vrn."},
        DataFailure{"unknown parent", "p1 tied factor 1 0 2 none 1 0\n" + kP2 + "p1 q\n" + kObsGroups,
                    "Unrecognised parameter \"q\" at line 3 of file case.vrn."},
        DataFailure{"tied to itself", "p1 tied factor 1 0 2 none 1 0\n" + kP2 + "p1 p1\n" + kObsGroups,
                    "Parameter cannot be tied to itself at line 3 of file case.vrn."},
        DataFailure{"tied to fixed", "p1 tied factor 1 0 2 none 1 0\np2 fixed factor 1 0 2 none 1 0\np1 p2\n" +
                                         kObsGroups,
                    "Parameter is tied to fixed or tied parameter at line 3 of file case.vrn."},
        DataFailure{"tied without parent", "p1 tied factor 1 0 2 none 1 0\n" + kP2 + "s = 1\nf file_parameter\n" +
                                               kObsGroups,
                    "Tied parameter \"p1\" has not been assigned a parent parameter in \"parameter data\" section "
                    "of VORN control file."},
        DataFailure{"equations short", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "f file_parameter\n" + kObsGroups,
                    "Insufficient equations found in \"parameter data\" section of file case.vrn."},
        DataFailure{"file parameters short", "p1 none factor 1 0 2 g1 1 0\n" + kP2 + "s = 1\n" + kObsGroups,
                    "Insufficient file-parameters found in \"parameter data\" section of file case.vrn."},
        DataFailure{"no adjustable parameter", "p1 fixed factor 1 0 2 none 1 0\np2 fixed factor 1 0 2 none 1 0\n"
                                                   "s = 1\nf file_parameter\n" +
                                                   kObsGroups,
                    "There are no adjustable parameters in file case.vrn."},
        DataFailure{"no header", kAll.substr(0, kAll.size() - kObsGroups.size()),
                    "Unexpected end encountered to file case.vrn."}));

// One parameter p1 and the declared equation and secondary-parameter counts.
struct EquationFailure {
  const char* what;
  // The counts declared in the control data, which the equations in `text` then exceed, fall short
  // of or meet.
  int nequation, nparsec;
  int svda;
  std::string text;
  std::string message;
};

class ParameterDataEquationFailure : public testing::TestWithParam<EquationFailure> {};

TEST_P(ParameterDataEquationFailure, Message) {
  const EquationFailure& c = GetParam();
  // One parameter and no file parameters, so the equations are all that a row has to supply
  // besides p1.
  VornData d = store(1);
  d.nequation = c.nequation;
  d.nparsec = c.nparsec;
  d.svda = c.svda;
  EXPECT_EQ(read_data(d, c.text), c.message) << c.what;
}

const std::string kP1 = "p1 none factor 1 0 2 g1 1 0\n";

INSTANTIATE_TEST_SUITE_P(
    Equations, ParameterDataEquationFailure,
    testing::Values(
        EquationFailure{"more secondary parameters than NPARSEC", 2, 1, 0, "a = 1\nb = 2\n" + kP1 + kObsGroups,
                        "Number of secondary parameters exceeds NPARSEC in file case.vrn."},
        EquationFailure{"fewer secondary parameters than NPARSEC", 2, 2, 0, "a = 1\na = 2\n" + kP1 + kObsGroups,
                        "Insufficient secondary parameters found in \"parameter data\" section of file case.vrn."},
        EquationFailure{"equation text too long", 1, 1, 0, "a = " + std::string(301, '1') + "\n" + kP1 + kObsGroups,
                        "Equations texts are too long in \"parameter data\" section of VORN control file."},
        EquationFailure{"rejected equation names its line", 1, 1, 0,
                        kP1 + "# comment\ns = foo(p1)\n" + kObsGroups,
                        "[Line 3 of VORN control file] Error in equation: illegal function name  \"foo\"."},
        EquationFailure{"secondary parameters with SVD assist", 1, 1, 1, "s = 1\n" + kP1 + kObsGroups,
                        "Secondary parameters cannot be used if VORN_MX is undertaking SVD-assisted inversion."}));

// The 301 digits that are too long for a single declared equation pass here, because a second
// declared equation raises the limit and its own text takes only one character: 301 + 1 = 302.
TEST(ParameterData, EquationTextLimitIsOnAllTextsTogether) {
  VornData d = store(1);
  d.nequation = 2;
  d.nparsec = 1;
  ASSERT_EQ(read_data(d, "a = " + std::string(301, '1') + "\na = 2\n" + kP1 + kObsGroups), "");
  EXPECT_EQ(d.eqn_text_fin.get(2), 302);
}

// A declared count is only a claim, so memory must grow with the equations actually read. The
// shortage is then found at the end of the section as usual.
TEST(ParameterData, DeclaredEquationCountSizesNothing) {
  VornData d = store(1);
  d.nequation = INT_MAX;
  d.nparsec = 1;
  EXPECT_EQ(read_data(d, "a = 1\n" + kP1 + kObsGroups),
            "Insufficient equations found in \"parameter data\" section of file case.vrn.");
  // One equation was read, which leaves the starting entry 0 and one end position here, and one
  // number in eqn2sec.
  EXPECT_EQ(d.eqn_text_fin.stored(), 2U);
  EXPECT_EQ(d.eqn2sec.stored(), 1U);
}

// These options are checked at the end of this section, after a body that is itself without fault.
// The files named must not exist in the folder the tests run in, or the messages expected below
// would not appear.
TEST(ParameterData, JacobianShortcutChecks) {
  const std::string text = "p1 none factor 1 0 2 g1 1 0\n" + kObsGroups;
  VornData a = store(1);
  a.randomjac = 1;
  a.isiminccalc = 1;
  EXPECT_EQ(read_data(a, text),
            "If a randomized Jacobian is calculated then simultaneous increments cannot be employed. However a "
            "blanking file can optionally be read.");

  VornData b = store(1);
  b.iblankjco = 1;
  // The name holds a blank and must come back whole in the message, within quotes; the message for
  // the increment file further down has none.
  b.blankfile = "no such blanking.txt";
  EXPECT_EQ(read_data(b, text), "Cannot find blanking file \"no such blanking.txt\".");

  VornData c = store(1);
  c.isiminc = 1;
  c.sifile = "no_such_si.txt";
  EXPECT_EQ(read_data(c, text), "Cannot find simultaneous increment file no_such_si.txt.");

  VornData e = store(1);
  // The file is missing here as well, but with this value nobody looks for it, so the section
  // reads through.
  e.iblankjco = -1;
  e.blankfile = "no_such_file";
  EXPECT_EQ(read_data(e, text), "") << "only BLANKJCO 1 reads the file";
}

}  // namespace
}  // namespace vcost
