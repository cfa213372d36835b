// The eight control data lines read through read_control_data from a small
// in-memory section: each case replaces some lines of a valid section.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "reader/keyword_variables.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using Replacements = std::map<int, std::string>;

std::string section_text(const Replacements& r) {
  static const char* const kValid[8] = {"norestart estimation", "14 24 3 0 2",  "2 2 double point 1 0 0",
                                        "10.0 -3.0 0.3 0.03 10", "10.0 10.0 0.001", "0.1",
                                        "20 0.005 4 4 0.005 4",  "1 1 1"};
  std::string text;
  for (int n = 1; n <= 8; ++n) {
    auto it = r.find(n);
    // A replacement stands for the whole line, without its newline. An empty one leaves a blank
    // line in the text and does not remove the line.
    text += (it == r.end() ? std::string(kValid[n - 1]) : it->second) + "\n";
  }
  return text;
}

// What one reading leaves outside the store. An empty `error` means the section was accepted;
// `line_after` is the reader's line count once reading has stopped.
struct Outcome {
  std::string error;
  long long line_after = 0;
};

// Runs the reader on `text` with a new LineReader and context, so that nothing carries over
// between calls except what the caller keeps in `d`. The sign flag lives in the context and not in
// the store, and would be lost on return; a caller that wants it passes `nprior_negative`.
Outcome read_section(const std::string& text, VornData& d, bool* nprior_negative = nullptr) {
  LineReader in;
  ReadContext ctx{d, in};
  Outcome out;
  out.error = testing_support::run_section(read_control_data, ctx, text);
  // Must come after run_section, since it is the reading that moves the line count.
  out.line_after = in.line_number();
  if (nprior_negative != nullptr) *nprior_negative = ctx.nprior_negative;
  return out;
}

// Replaced lines and the exact message they must give. The whole text is compared, so a change of
// wording in the reader has to be repeated here.
struct FaultCase {
  Replacements lines;
  std::string error;
};

// Holds no state; it only ties the parameter type to the test, so that one test body serves a
// separate table for each control data line.
class ControlDataFault : public testing::TestWithParam<FaultCase> {};

// Only the message is checked. What a failed reading leaves in the store is not pinned down by
// this test.
TEST_P(ControlDataFault, ReportsTheFault) {
  VornData d;
  EXPECT_EQ(read_section(section_text(GetParam().lines), d).error, GetParam().error);
}

// The number is the line's place in the text read. These texts start directly with the section, so
// its line n is also line n of the file named in the message.
std::string illegal(int line) {
  return "Illegal entry on line " + std::to_string(line) + " of file case.vrn. Check with VORNCHEK.";
}
// Counterpart of illegal() for a line that has too few entries, numbered the same way.
std::string insufficient(int line) {
  return "Insufficient entries on line " + std::to_string(line) + " of file case.vrn.";
}

// One letter too many, as in "restarts" or "estimations", is refused. "Prediction" is recognised
// despite its capital and gets a message of its own instead of the general one.
INSTANTIATE_TEST_SUITE_P(
    Line1, ControlDataFault,
    testing::Values(FaultCase{{{1, "norestart"}}, insufficient(1)},
                    FaultCase{{{1, "restarts estimation"}}, illegal(1)},
                    FaultCase{{{1, "restart estimations"}}, illegal(1)},
                    FaultCase{{{1, "restart Prediction"}}, "VORN_MX cannot run in \"predictive analysis\" mode."}));

INSTANTIATE_TEST_SUITE_P(
    Line2, ControlDataFault,
    testing::Values(
        FaultCase{{{2, "14 24 3 0"}},
                  "Number of observation groups (NOBSGP) must be provided on line 2 of file case.vrn."},
        FaultCase{{{2, "14 24 3"}}, insufficient(2)},
        // The count is made after the keyword entries are taken out.
        FaultCase{{{2, "14 24 3 nparfile=0 0"}},
                  "Number of observation groups (NOBSGP) must be provided on line 2 of file case.vrn."},
        FaultCase{{{2, "0 24 3 0 2"}}, illegal(2)},
        FaultCase{{{2, "14 24 3 0 0"}}, illegal(2)},
        FaultCase{{{2, "14 24 3 x 2"}}, illegal(2)},
        FaultCase{{{2, "14 24 3 -2147483648 2"}}, illegal(2)},
        FaultCase{{{2, "1000001 24 3 0 2"}}, "Number of parameters exceeds upper limit of 1000000."},
        FaultCase{{{2, "14 24 3 0 2 2"}}, "VORN_MX requires that MAXCOMPDIM be set to zero."},
        FaultCase{{{2, "14 24 3 0 2 0 1E-300"}}, "VORN_MX requires that DERZEROLIM be set to zero."},
        FaultCase{{{1, "norestart pareto"}, {2, "14 24 3 0 1"}},
                  "If VORN is run in pareto mode then number of observation groups must be greater than 1."},
        FaultCase{{{2, "14 24 3 0 2 nparsec=1"}},
                  "If one of NEQUATION or NPARSEC is greater than zero then both must be greater than zero at line 2 "
                  "of file case.vrn."}));

// Values near each other get different messages: JACFILE of -1 or 2 is named as unsupported, while
// -2 and 3 are plain illegal entries; MESSFILE behaves likewise with 1 and -1. The last two cases
// show the two conditions of orr_not_first: observation re-referencing must be on, and there may
// be only one model command.
INSTANTIATE_TEST_SUITE_P(
    Line3, ControlDataFault,
    testing::Values(
        FaultCase{{{3, "2 2 double"}}, insufficient(3)},
        FaultCase{{{3, "0 2 double point"}}, illegal(3)},
        FaultCase{{{3, "2 2 float point"}}, illegal(3)},
        FaultCase{{{3, "2 2 double comma"}}, illegal(3)},
        FaultCase{{{3, "2 2 double point 0 0 0"}}, illegal(3)},
        FaultCase{{{3, "2 2 double point 1 -1 0"}},
                  "VORN_MX does not permit external derivatives; JACFILE must be set to zero."},
        FaultCase{{{3, "2 2 double point 1 2 0"}},
                  "VORN_MX does not permit external derivatives; JACFILE must be set to zero."},
        FaultCase{{{3, "2 2 double point 1 3 0"}}, illegal(3)},
        FaultCase{{{3, "2 2 double point 1 -2 0"}}, illegal(3)},
        FaultCase{{{3, "2 2 double point 1 0 1"}},
                  "VORN_MX cannot write VORN-to-MODEL message files. Set MESSFILE control variable to zero."},
        FaultCase{{{3, "2 2 double point 1 0 -1"}}, illegal(3)},
        FaultCase{{{3, "2 2 double point 2 0 0 OBSREREF ORR_NOT_FIRST"}},
                  "\"ORR_NOT_FIRST cannot be implemented where more than one model command is used for derivatives "
                  "calculation."},
        FaultCase{{{3, "2 2 double point orr_not_first"}},
                  "\"ORR_NOT_FIRST appears on line 3 of VORN control file. However observation re-referencing is not "
                  "switched on."}));

// After the five leading entries one number may stand, JACUPDATE; a second one, as the 7 after the
// 5, is illegal. Where a line breaks two rules the expected message fixes the order of the tests,
// so reordering them in the reader shows up here.
INSTANTIATE_TEST_SUITE_P(
    Line4, ControlDataFault,
    testing::Values(
        FaultCase{{{4, "10.0 -3.0 0.3 0.03"}}, insufficient(4)},
        // The five leading entries are read before keyword entries are taken out.
        FaultCase{{{4, "10.0 run_slow_fac=3 -3.0 0.3 0.03 10"}}, illegal(4)},
        FaultCase{{{4, "10 2 0.3 0.03 10 5 7"}}, illegal(4)},
        FaultCase{{{4, "10 2 0.3 0.03 10 x"}}, illegal(4)},
        FaultCase{{{4, "10 2 0.3 0.03 10 -1"}}, "JACUPDATE must be zero or positive at line 4 of file case.vrn."},
        FaultCase{{{4, "10 2 0.3 0.03 10 NoLamForgive"}},
                  "VORN_MX requires that LAMFORGIVE not be set to \"nolamforgive\" at line 4 of file case.vrn."},
        FaultCase{{{4, "10 2 0.3 0.03 10 run_slow_fac=1.19"}},
                  "RUN_SLOW_FAC must be greater than 1.2 at line 4 of file case.vrn."},
        FaultCase{{{4, "10 2 0.3 0.03 10 uptestlim=10 uptestmin=20"}},
                  "UPTESTMIN must not exceed UPTESTLIM at line 4 of file case.vrn."},
        // JACUPDATE is tested before the UPTESTMIN/UPTESTLIM order.
        FaultCase{{{4, "10 2 0.3 0.03 10 uptestlim=10 uptestmin=20 -2"}},
                  "JACUPDATE must be zero or positive at line 4 of file case.vrn."}));

// absparmax(1)=2 does not count towards the three entries needed: it is taken out first and leaves
// two, which has its own message. The fourth and fifth entries are refused at -1 and 2
// respectively, while 1 is accepted for both further down.
INSTANTIATE_TEST_SUITE_P(
    Line5, ControlDataFault,
    testing::Values(FaultCase{{{5, "10.0 10.0"}}, insufficient(5)},
                    FaultCase{{{5, "absparmax(1)=2 10.0 10.0"}},
                              "Insufficient non-ABSPARMAX entries on line 5 of file case.vrn."},
                    FaultCase{{{5, "10 10 0.001 -1"}}, illegal(5)},
                    FaultCase{{{5, "10 10 0.001 0 2"}}, illegal(5)},
                    FaultCase{{{5, "10 10 0.001 0 -1"}}, illegal(5)},
                    FaultCase{{{5, "10 10 x"}}, illegal(5)},
                    FaultCase{{{5, "10 10 0.001 absparmax(12)=1"}},
                              "ABSPARMAX index out of range at line 5 of file case.vrn."}));

INSTANTIATE_TEST_SUITE_P(
    Line6, ControlDataFault,
    testing::Values(
        FaultCase{{{6, "jcozerothresh=1"}}, insufficient(6)},
        FaultCase{{{6, "x"}}, illegal(6)},
        FaultCase{{{6, "0.1 2 aui"}}, "VORN_MX requires that DOAUI, if present, be set to \"noaui\"."},
        FaultCase{{{6, "0.1 2 senreuse AUID"}}, "VORN_MX requires that DOAUI, if present, be set to \"noaui\"."},
        FaultCase{{{6, "0.1 2 noaui aui"}}, illegal(6)},
        FaultCase{{{6, "0.1 2 noaui noaui"}}, illegal(6)},
        FaultCase{{{6, "0.1 2 senreuse nosenreuse"}}, illegal(6)},
        FaultCase{{{6, "0.1 2 x"}}, illegal(6)},
        FaultCase{{{6, "0.1 boundscale boundscale"}}, illegal(6)},
        FaultCase{{{6, "0.1 zerosenval=1"}},
                  "VORN_MX cannot be provided with a value for ZEROSENVAL unless it uses multiple model commands for "
                  "derivatives calculation or employs observation re-referencing."}));

INSTANTIATE_TEST_SUITE_P(
    Line7, ControlDataFault,
    testing::Values(
        FaultCase{{{7, "20 0.005 4 4 0.005"}}, insufficient(7)},
        FaultCase{{{7, "20 0.005 4 4 0.005 hardstophours=3"}}, insufficient(7)},
        FaultCase{{{7, "x 0.005 4 4 0.005 4"}}, illegal(7)},
        FaultCase{{{7, "20 0.005 4 4 0.005 4 -3 1"}},
                  "When VORN is run as VORN_MX, the LASTRUN variable must not be set to 1 on line 9 of VORN control "
                  "file."},
        FaultCase{{{7, "20 0.005 4 4 0.005 4 -3 -1"}},
                  "LASTRUN control variable must be set to either 1 or 0 on line 9 of VORN control file."},
        FaultCase{{{1, "norestart pareto"}, {7, "20 0.005 4 4 0.005 4 5"}},
                  "Objective function termination limit PHISTOPTHRESH must not be set to a positive value if VORN "
                  "is run in PARETO mode."},
        FaultCase{{{7, "20 0.005 4 4 0.005 4 0 0 /nonexistent/Sched.Dat"}},
                  "Cannot open file /nonexistent/Sched.Dat cited at line 9 of VORN control file."},
        FaultCase{{{7, "20 0.005 4 4 0.005 4 softstophours=2 hardstophours=1"}},
                  "Either \"HARDSTOPHOURS\" or \"SOFTSTOPHOURS\" can appear on line 7 of file case.vrn, but not "
                  "both."}));

INSTANTIATE_TEST_SUITE_P(
    Line8, ControlDataFault,
    testing::Values(FaultCase{{{8, "1 1"}}, insufficient(8)},
                    FaultCase{{{8, "1 1 x"}}, illegal(8)},
                    FaultCase{{{8, "1 1 1 x"}}, illegal(8)},
                    // The left-over negative word becomes the fourth entry.
                    FaultCase{{{8, "1 1 1 jcosaveitn nojcosaveitn"}}, illegal(8)},
                    FaultCase{{{8, "jcosave 1 1 1"}}, illegal(8)},
                    FaultCase{{{8, "1 1 1 jcosave nojcosave"}},
                              "Contradictory entries on line 8 of VORN control file case.vrn."}));

TEST(ControlData, EndInsideTheSection) {
  VornData d;
  std::string text = section_text({});
  text.resize(text.rfind("1 1 1"));
  EXPECT_EQ(read_section(text, d).error, "Unexpected end encountered to file case.vrn.");
}

TEST(ControlData, ValidSectionFillsTheStoreAndEndsAfterLine8) {
  VornData d;
  const Outcome out = read_section("# note\n\n" + section_text({}) + "* parameter groups\n", d);
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.line_after, 10) << "comment and blank lines are counted; nothing after line 8 is read";
  EXPECT_EQ(d.rstfle, 0);
  EXPECT_EQ(d.vornmode, VornMode::estimation);
  EXPECT_EQ(d.npar, 14);
  EXPECT_EQ(d.nobs, 24);
  EXPECT_EQ(d.npargp, 3);
  EXPECT_EQ(d.nprior, 0);
  EXPECT_EQ(d.nobsgp, 2);
  EXPECT_EQ(d.ntplfle, 2);
  EXPECT_EQ(d.ninsfle, 2);
  EXPECT_EQ(d.precis, 1);
  EXPECT_EQ(d.nopnt, 0);
  EXPECT_EQ(d.numcom, 1);
  EXPECT_EQ(d.rlambda1, 10.0);
  EXPECT_EQ(d.rlamfac, -3.0);
  EXPECT_EQ(d.phiratsuf, 0.3);
  EXPECT_EQ(d.phiredlam, 0.03);
  EXPECT_EQ(d.numlam, 10);
  EXPECT_EQ(d.jacupdate, 0);
  EXPECT_EQ(d.relparmax, 10.0);
  EXPECT_EQ(d.facparmax, 10.0);
  EXPECT_EQ(d.facorig, 0.001);
  EXPECT_EQ(d.phiredswh, 0.1);
  EXPECT_EQ(d.noptswitch, 0);
  EXPECT_EQ(d.splitswh, 0);
  EXPECT_EQ(d.dosenreuse, "nosenreuse");
  EXPECT_EQ(d.noptmax, 20);
  EXPECT_EQ(d.ifinstopflag, 0);
  EXPECT_EQ(d.phiredstp, 0.005);
  EXPECT_EQ(d.nphistp, 4);
  EXPECT_EQ(d.nphinored, 4);
  EXPECT_EQ(d.relparstp, 0.005);
  EXPECT_EQ(d.nrelpar, 4);
  EXPECT_EQ(d.phistopthresh, kUnsetHuge);
  EXPECT_EQ(d.phiabandon.base(), 0);
  // The index runs from 0 up to NOPTMAX, here 20.
  EXPECT_EQ(d.phiabandon.last_index(), 20);
  EXPECT_EQ(d.phiabandon.get(20), kUnsetHuge);
  EXPECT_EQ(d.stophours, kUnsetHuge);
  // -1 stands for neither stop limit given; a hard limit gives 1 in the table below.
  EXPECT_EQ(d.softhard, -1);
  EXPECT_EQ(d.izerosenval, 0);
  EXPECT_EQ(d.jcosave, 1);
}

// Replaced lines that must be accepted, with a function that looks at the filled store. Each check
// names just the members its lines bear on.
struct AcceptCase {
  Replacements lines;
  std::function<void(const VornData&)> check;
};

class ControlDataAccepted : public testing::TestWithParam<AcceptCase> {};

TEST_P(ControlDataAccepted, FillsTheStore) {
  VornData d;
  // An assertion and not an expectation, so the check does not run on a store left half filled by
  // a fault.
  ASSERT_EQ(read_section(section_text(GetParam().lines), d).error, "");
  GetParam().check(d);
}

// Several cases are the accepted neighbours of faults above. With NOPTMAX 0 a schedule file that
// does not exist is no fault, whereas with 20 it is; the limit then reads -1.0E100.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlDataAccepted,
    testing::Values(
        AcceptCase{{{1, "RESTART REGULARISATION"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.rstfle, 1);
                     EXPECT_EQ(d.vornmode, VornMode::regularisation);
                   }},
        AcceptCase{{{1, "norestart regul extra"}}, [](const VornData& d) { EXPECT_EQ(d.vornmode, VornMode::regularisation); }},
        AcceptCase{{{1, "norestart pareto"}, {2, "14 24 3 0 2"}}, [](const VornData& d) { EXPECT_EQ(d.vornmode, VornMode::pareto); }},
        AcceptCase{{{2, "1000000 24 3 0 2 1 0.0 ignored"}}, [](const VornData& d) { EXPECT_EQ(d.npar, 1000000); }},
        AcceptCase{{{2, "14 24 3 0 2 -3"}}, [](const VornData& d) { EXPECT_EQ(d.nobsgp, 2); }},
        AcceptCase{{{2, "NPARSEC=2 14 24 NEQUATION=2.5 3 0 2"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.nparsec, 2);
                     // 2.5 becomes 3, so the value is rounded and not cut off.
                     EXPECT_EQ(d.nequation, 3);
                     // Shows that the numbers close up once the keywords are out: 14 24 3 0 2,
                     // with 3 in third place.
                     EXPECT_EQ(d.npargp, 3);
                   }},
        AcceptCase{{{3, "2 2 single nopoint 5 6"}},
                   [](const VornData& d) {
                     // The 5 is not taken as the number of model commands when only two entries
                     // follow "nopoint"; the default of 1 stays.
                     EXPECT_EQ(d.numcom, 1);
                     EXPECT_EQ(d.precis, 0);
                     EXPECT_EQ(d.nopnt, 1);
                   }},
        AcceptCase{{{3, "obsreref_2 2 2 double point 1 0 0 orr_not_first"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.numcom, 1);
                     EXPECT_EQ(d.irefobs, 1);
                     // The pause comes from the suffix of the word obsreref_2.
                     EXPECT_EQ(d.irefobs_pause, 2);
                     EXPECT_EQ(d.orr_not_first, 1);
                   }},
        AcceptCase{{{3, "2 2 double point 3 0 0 obsreref"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.numcom, 3);
                     EXPECT_EQ(d.irefobs, 1);
                   }},
        AcceptCase{{{4, "10 2 0.3 0.03 10 run_slow_fac=3 5"}},
                   [](const VornData& d) {
                     // The 5 stands behind a keyword and still counts as the sixth entry, as
                     // keywords are taken out first.
                     EXPECT_EQ(d.jacupdate, 5);
                     EXPECT_EQ(d.run_slow_fac, 3);
                   }},
        AcceptCase{{{4, "10 2 0.3 0.03 10 LamForgive 4 derforgive uptestlim=20"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.jacupdate, 4);
                     EXPECT_EQ(d.lamforgive, 1);
                     EXPECT_EQ(d.derforgive, 1);
                     EXPECT_EQ(d.uptestlim, 20);
                   }},
        AcceptCase{{{5, "10 10 0.001 1"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.iboundstick, 1);
                     EXPECT_EQ(d.upvecbend, 0);
                   }},
        AcceptCase{{{5, "ABSPARMAX(2)=5 10 10 0.001 0 1 9"}},
                   [](const VornData& d) {
                     // The index in the file starts at 1, so ABSPARMAX(2) lands in element 1 and
                     // element 0 stays unset.
                     EXPECT_EQ(d.absparmax[1], 5);
                     EXPECT_EQ(d.absparmax[0], kAbsparmaxUnset);
                     EXPECT_EQ(d.upvecbend, 1);
                   }},
        AcceptCase{{{6, "0.1 3 0.05 noaui senreuse"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.splitswh, 0.05);
                     EXPECT_EQ(d.noptswitch, 3);
                     EXPECT_EQ(d.dosenreuse, "senreuse");
                   }},
        AcceptCase{{{6, "0.1 NOAUI nosenreuse"}},
                   [](const VornData& d) {
                     // A word in second place is not mistaken for the number, which keeps its
                     // default.
                     EXPECT_EQ(d.noptswitch, 0);
                     EXPECT_EQ(d.dosenreuse, "nosenreuse");
                   }},
        AcceptCase{{{6, "0.1 -4"}}, [](const VornData& d) { EXPECT_EQ(d.noptswitch, 0); }},
        AcceptCase{{{3, "2 2 double point 2 0 0"}, {6, "0.1 boundscale 2 jcowarnthresh=1 ZeroSenVal=-1e29 noaui"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.iboundscale, 1);
                     EXPECT_EQ(d.noptswitch, 2);
                     EXPECT_EQ(d.jcowarnthresh, 1);
                     EXPECT_EQ(d.izerosenval, 1);
                     EXPECT_EQ(d.zerosenval, -1e29);
                   }},
        AcceptCase{{{7, "0 0.005 4 4 0.005 4 -3"}},
                   [](const VornData& d) {
                     // NOPTMAX 0 is stored as -1 with ifinstopflag raised, so code that reads
                     // noptmax must not look for 0.
                     EXPECT_EQ(d.noptmax, -1);
                     EXPECT_EQ(d.ifinstopflag, 1);
                     // The index still reaches 1, although noptmax is now negative.
                     EXPECT_EQ(d.phiabandon.last_index(), 1);
                     // A negative threshold, here -3, counts as not given.
                     EXPECT_EQ(d.phistopthresh, kUnsetHuge);
                   }},
        AcceptCase{{{7, "HardStopHours=12 20 0.005 4 4 0.005 4 5 0 -5"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.stophours, 12);
                     EXPECT_EQ(d.softhard, 1);
                     EXPECT_EQ(d.phistopthresh, 5);
                     // The -5 in ninth place likewise leaves the limit unset.
                     EXPECT_EQ(d.phiabandon.get(0), kUnsetHuge);
                   }},
        AcceptCase{{{7, "2147483647 0.005 4 4 0.005 4 0 0 300"}},
                   [](const VornData& d) {
                     EXPECT_EQ(d.noptmax, 2147483647);
                     EXPECT_EQ(d.phiabandon.last_index(), 2147483647);
                     EXPECT_EQ(d.phiabandon.get(2147483647), 300);
                     // One limit for all iterations is kept without an entry for each; otherwise
                     // this case would need over two thousand million of them.
                     EXPECT_EQ(d.phiabandon.stored(), 0u);
                   }},
        AcceptCase{{{7, "0 0.005 4 4 0.005 4 0 0 never_opened.dat"}},
                   [](const VornData& d) { EXPECT_EQ(d.phiabandon.get(1), -1.0E100); }},
        AcceptCase{{{8, "1 1 1 2 x nojcosave VerboseRec"}},
                   [](const VornData& d) {
                     // The x passes here because the 2 fills fourth place; directly after the
                     // three leading numbers it is illegal.
                     EXPECT_EQ(d.jcosave, 0);
                     EXPECT_EQ(d.verboserec, 1);
                   }}));

// The sign of NPRIOR is split from its size: -5 gives 5 in the store and the flag in the context.
// The flag starts as false, so a true value must come from the reading.
TEST(ControlData, NegativeNpriorIsMadePositiveAndFlagged) {
  VornData d;
  bool flagged = false;
  ASSERT_EQ(read_section(section_text({{2, "14 24 3 -5 2"}}), d, &flagged).error, "");
  EXPECT_EQ(d.nprior, 5);
  EXPECT_TRUE(flagged);
}

}  // namespace
}  // namespace vcost
