#include "reader/keyword_variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

struct RealCase {
  std::string line;
  // The keyword is what the line is searched for, in lower case; the name is how messages spell
  // it.
  std::string keyword, name;
  bool found;
  double value;  // expected value (the default 99 when absent)
  // What must remain once the keyword, its equals sign and its value are gone, in lower case
  // because the reader converts the whole line.
  Entries left;
  std::string error;
};

class ReadRealKeyword : public testing::TestWithParam<RealCase> {};

// Checks the message first, then the three results of a successful read: the return value, the
// number and the shortened line.
TEST_P(ReadRealKeyword, ReadsValueAndTakesEntryOut) {
  const RealCase& c = GetParam();
  MessageSource m;
  std::string line = c.line;
  // A line without the keyword must leave this number alone, so 99 coming back shows that nothing
  // was written.
  double value = 99;
  bool found = false;
  const std::string error = failure_of([&] { found = read_real_keyword(m.in, line, c.keyword, c.name, value); });
  EXPECT_EQ(error, c.error);
  // After a refusal the other fields of the case mean nothing and are not compared. The
  // "nparsec=abc" case, for instance, lists true and 0 only to fill its places.
  if (!c.error.empty()) return;
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(entries(line), c.left);
}

// Blanks around the equals sign are allowed, and D works as an exponent letter, so 1D2 reads as
// 100. The search looks for the keyword anywhere, even inside "xnparsecx"; such a match counts as
// found and then fails for want of an equals sign. A second use on the same line is refused
// whatever its value.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadRealKeyword,
    testing::Values(
        RealCase{"10 2 0.3 0.03 10 RUN_SLOW_FAC=3 5", "run_slow_fac", "RUN_SLOW_FAC", true, 3,
                 {"10", "2", "0.3", "0.03", "10", "5"}, ""},
        RealCase{"A B", "nparsec", "NPARSEC", false, 99, {"a", "b"}, ""},
        RealCase{"nparsec   =   2.5 Tail", "nparsec", "NPARSEC", true, 2.5, {"tail"}, ""},
        RealCase{"1 nparsec=1D2", "nparsec", "NPARSEC", true, 100, {"1"}, ""},
        // The keyword inside a longer word is found and must be followed by "=".
        RealCase{"xnparsecx 1", "nparsec", "NPARSEC", true, 0, {},
                 "Cannot read value of NPARSEC variable on line 7 of file case.vrn."},
        RealCase{"1 nparsec=", "nparsec", "NPARSEC", true, 0, {},
                 "Cannot read value of NPARSEC variable on line 7 of file case.vrn."},
        RealCase{"nparsec=abc", "nparsec", "NPARSEC", true, 0, {},
                 "Cannot read value of NPARSEC variable on line 7 of file case.vrn."},
        RealCase{"nparsec=1 NPARSEC=2", "nparsec", "NPARSEC", true, 0, {},
                 "NPARSEC variable appears twice on line 7 of file case.vrn."}));

// The conversion to lower case comes before the value is read and is not undone by a failure. The
// entry at fault stays in the line, so a caller that goes on after the error sees the line changed
// in case only.
TEST(ReadRealKeyword, LineIsLowerCaseAlsoAfterAFailure) {
  MessageSource m;
  std::string line = "A NPARSEC=x B";
  double value = 0;
  EXPECT_FALSE(failure_of([&] { read_real_keyword(m.in, line, "nparsec", "NPARSEC", value); }).empty());
  EXPECT_EQ(line, "a nparsec=x b");
}

struct NameCase {
  std::string line;
  std::string name;
  // Entries that remain after the name is taken out, with its quotes if it had them.
  Entries left;
  std::string error;
};

class ReadNameKeyword : public testing::TestWithParam<NameCase> {};

TEST_P(ReadNameKeyword, ReadsNameInItsOwnCase) {
  const NameCase& c = GetParam();
  MessageSource m;
  std::string line = c.line;
  // Starts with text so that the case "1 2" can show that a missing keyword empties the name
  // instead of leaving the old one.
  std::string name = "stale";
  const std::string error = failure_of([&] { read_name_keyword(m.in, line, "fileparfile", "FILEPARFILE", name); });
  EXPECT_EQ(error, c.error);
  if (!c.error.empty()) return;
  EXPECT_EQ(name, c.name);
  EXPECT_EQ(entries(line), c.left);
}

// Either quote mark may enclose a name, and the other kind is then an ordinary character: 'a "b'
// gives a "b. An unclosed quote and a quoted name of blanks alone share the filename message,
// while nothing at all after the equals sign gets the message for a missing value.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadNameKeyword,
    testing::Values(NameCase{"5 FILEPARFILE=\"My Pars.TXT\" 6", "My Pars.TXT", {"5", "6"}, ""},
                    NameCase{"fileparfile = 'a \"b' 6", "a \"b", {"6"}, ""},
                    NameCase{"FileParFile=Pars.TXT 1", "Pars.TXT", {"1"}, ""},
                    NameCase{"1 2", "", {"1", "2"}, ""},
                    NameCase{"fileparfile='a b", "", {},
                             "Cannot read FILEPARFILE filename on line 7 of file case.vrn."},
                    NameCase{"fileparfile=\"  \" 1", "", {},
                             "Cannot read FILEPARFILE filename on line 7 of file case.vrn."},
                    NameCase{"fileparfile=", "", {},
                             "Cannot read value of FILEPARFILE variable on line 7 of file case.vrn."}));

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3, not the even neighbour 2.
TEST(KeywordCount, RoundsHalvesAwayFromZeroAndRefusesWhatNoIntegerHolds) {
  MessageSource m;
  EXPECT_EQ(keyword_count(m.in, 2.5, "NPARSEC"), 3);
  EXPECT_EQ(keyword_count(m.in, -2.5, "NPARSEC"), -3);
  EXPECT_EQ(keyword_count(m.in, -0.4, "NPARSEC"), 0);
  // The range applies to the rounded number: this one lies above the largest int but rounds down
  // to it, and so is accepted.
  EXPECT_EQ(keyword_count(m.in, 2147483647.4, "NPARSEC"), 2147483647);
  const std::string error = "Cannot read value of UPTESTLIM variable on line 7 of file case.vrn.";
  // Turning a double outside the range of int into an int is undefined in C++, so such a number
  // must end in the message instead of a conversion.
  EXPECT_EQ(failure_of([&] { keyword_count(m.in, 1e20, "UPTESTLIM"); }), error);
  // NaN needs its own case because it compares false with any limit; a test for only "too large"
  // or "too small" would let it through.
  EXPECT_EQ(failure_of([&] { keyword_count(m.in, std::nan(""), "UPTESTLIM"); }), error);
}

// One control data line through its keyword group.
using LineStep = void (*)(const LineReader&, std::string&, VornData&);

// One line and what it leads to: either the check or the message is used, never both.
struct GroupCase {
  std::string line;
  // Cases that expect a failure pass nullptr here. Calling an empty std::function throws, so the
  // check may run only when no message is expected.
  std::function<bool(const VornData&)> check;  // store after success
  std::string error;
};

// The step gives the case's failure, or after success leaves a store the
// case's check accepts.
void run_group_case(LineStep step, const GroupCase& c, VornData& d) {
  MessageSource m;
  std::string line = c.line;
  EXPECT_EQ(failure_of([&] { step(m.in, line, d); }), c.error);
  // Guards the call, since the failing cases have no check to run.
  if (c.error.empty()) {
    EXPECT_TRUE(c.check(d));
  }
}

class Line2Keywords : public testing::TestWithParam<GroupCase> {};
TEST_P(Line2Keywords, TestsCounts) {
  VornData d;
  run_group_case(take_line2_keywords, GetParam(), d);
}
INSTANTIATE_TEST_SUITE_P(
    Table, Line2Keywords,
    testing::Values(
        GroupCase{"1 2 3 4 5",
                  [](const VornData& d) {
                    // What the store holds when none of the keywords appears: zero counts and an
                    // empty file name.
                    return d.nparsec == 0 && d.nparfile == 0 && d.nequation == 0 && d.fileparfile.empty();
                  },
                  ""},
        GroupCase{"nparsec=2.5 nequation=3", [](const VornData& d) { return d.nparsec == 3 && d.nequation == 3; },
                  ""},
        GroupCase{"nparsec=-0.4", [](const VornData& d) { return d.nparsec == 0; }, ""},
        GroupCase{"nparfile=1 fileparfile=Files.Dat",
                  [](const VornData& d) { return d.nparfile == 1 && d.fileparfile == "Files.Dat"; }, ""},
        GroupCase{"nparsec=-1", nullptr, "NPARSEC must be either zero or greater at line 7 of file case.vrn."},
        GroupCase{"nequation=-3", nullptr, "NEQUATION must be either zero or greater at line 7 of file case.vrn."},
        GroupCase{"nparsec=2", nullptr,
                  "If one of NEQUATION or NPARSEC is greater than zero then both must be greater than zero at "
                  "line 7 of file case.vrn."},
        GroupCase{"nequation=2", nullptr,
                  "If one of NEQUATION or NPARSEC is greater than zero then both must be greater than zero at "
                  "line 7 of file case.vrn."},
        GroupCase{"nparsec=4 nequation=3", nullptr, "NPARSEC cannot exceed NEQUATION at line 7 of file case.vrn."},
        GroupCase{"nparfile=2", nullptr,
                  "If NPARFILE is greater than zero then a FILEPARFILE filename must be supplied."},
        GroupCase{"fileparfile=x.txt", nullptr,
                  "If the name of a file-parameter file is supplied then NPARFILE must be greater than zero."},
        GroupCase{"nparsec=1 nparsec=1", nullptr, "NPARSEC variable appears twice on line 7 of file case.vrn."}));

class Line4Keywords : public testing::TestWithParam<GroupCase> {};
TEST_P(Line4Keywords, TestsLimits) {
  VornData d;
  // Two steps run as one here. Having no captures, the lambda converts to the plain function
  // pointer that run_group_case takes.
  run_group_case(
      [](const LineReader& in, std::string& line, VornData& s) {
        take_line4_keywords(in, line, s);
        // Comes second because it compares UPTESTMIN with UPTESTLIM and needs both already stored.
        // The limits of each value on its own are tested through the step before.
        check_uptest_order(in, s);
      },
      GetParam(), d);
}
// The cases stand on both sides of each limit: 1.2 passes and 1.19 does not, UPTESTLIM passes at 3
// and 149 but not at 2 or 150, and UPTESTMIN passes at 69 but not at 70. An UPTESTLIM of -1 means
// not set, so UPTESTMIN=20 beside it is accepted, whereas 20 against a limit of 10 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Line4Keywords,
    testing::Values(
        GroupCase{"10 2 0.3 0.03 10",
                  [](const VornData& d) {
                    // Values after a line without keywords. The -1 of the last two marks them as
                    // not set, and lies outside the range a user may give.
                    return d.run_slow_fac == 5.0 && d.run_abandon_fac == 0 && d.uptestlim == -1 &&
                           d.uptestmin == -1;
                  },
                  ""},
        GroupCase{"run_slow_fac=1.2", [](const VornData& d) { return d.run_slow_fac == 1.2; }, ""},
        GroupCase{"run_slow_fac=1.19", nullptr, "RUN_SLOW_FAC must be greater than 1.2 at line 7 of file case.vrn."},
        GroupCase{"run_abandon_fac=0", [](const VornData& d) { return d.run_abandon_fac == 0; }, ""},
        GroupCase{"run_abandon_fac=2", [](const VornData& d) { return d.run_abandon_fac == 2; }, ""},
        GroupCase{"run_abandon_fac=-1", nullptr,
                  "RUN_ABANDON_FAC must be either zero or greater than 1.2 at line 7 of file case.vrn."},
        GroupCase{"uptestlim=149 uptestmin=3",
                  [](const VornData& d) { return d.uptestlim == 149 && d.uptestmin == 3; }, ""},
        GroupCase{"uptestlim=3", [](const VornData& d) { return d.uptestlim == 3; }, ""},
        GroupCase{"uptestlim=-1 uptestmin=20", [](const VornData& d) { return d.uptestmin == 20; }, ""},
        GroupCase{"uptestmin=69", [](const VornData& d) { return d.uptestmin == 69; }, ""},
        GroupCase{"uptestlim=150", nullptr,
                  "UPTESTLIM must be greater than 2 and less than 150 line 7 of file case.vrn."},
        GroupCase{"uptestlim=2", nullptr,
                  "UPTESTLIM must be greater than 2 and less than 150 line 7 of file case.vrn."},
        GroupCase{"uptestmin=70", nullptr,
                  "UPTESTMIN must be greater than 2 and less than 70 line 7 of file case.vrn."},
        GroupCase{"uptestlim=10 uptestmin=20", nullptr,
                  "UPTESTMIN must not exceed UPTESTLIM at line 7 of file case.vrn."}));

class Line6Keywords : public testing::TestWithParam<GroupCase> {};
TEST_P(Line6Keywords, TestsThresholdsAndZerosenval) {
  VornData d;
  // One model command and no observation re-referencing: neither condition that permits ZEROSENVAL
  // holds, which the last case of the table relies on.
  d.numcom = 1;
  d.irefobs = 0;
  run_group_case(take_line6_keywords, GetParam(), d);
}
// The two thresholds are compared only when both are given. jcozerothresh=5 passes alone although
// the default of the other is 1.0E30, while 1e-3 for the warning and 1e-4 for zero are refused
// together because the second must be the larger. A zero is accepted for JCOWARNTHRESH, a negative
// value for neither.
INSTANTIATE_TEST_SUITE_P(
    Table, Line6Keywords,
    testing::Values(
        GroupCase{"0.1",
                  [](const VornData& d) {
                    // izerosenval tells whether a ZEROSENVAL was given; while it is 0, zerosenval
                    // keeps its default.
                    return d.jcowarnthresh == 1.0E30 && d.jcozerothresh == 0 && d.izerosenval == 0 &&
                           d.zerosenval == -1.0E200;
                  },
                  ""},
        GroupCase{"0.1 jcozerothresh=5", [](const VornData& d) { return d.jcozerothresh == 5; }, ""},
        GroupCase{"0.1 jcowarnthresh=0 jcozerothresh=1e-4",
                  [](const VornData& d) { return d.jcowarnthresh == 0 && d.jcozerothresh == 1e-4; }, ""},
        GroupCase{"0.1 jcowarnthresh=1e-4 jcozerothresh=1e-3",
                  [](const VornData& d) { return d.jcowarnthresh == 1e-4; }, ""},
        GroupCase{"0.1 jcowarnthresh=1e-3 jcozerothresh=1e-4", nullptr,
                  " If values are supplied for both JCOWARNTHRESH and JCOZEROTHRESH, then the value supplied for "
                  "the latter must exceed that supplied for the former."},
        GroupCase{"jcowarnthresh=-1", nullptr, "JCOWARNTHRESH must be zero or greater at line 7 of file case.vrn."},
        GroupCase{"jcozerothresh=-1", nullptr, "JCOZEROTHRESH must be zero or greater at line 7 of file case.vrn."},
        GroupCase{"0.1 zerosenval=-1e29", nullptr,
                  "VORN_MX cannot be provided with a value for ZEROSENVAL unless it uses multiple model commands "
                  "for derivatives calculation or employs observation re-referencing."}));

struct ZeroCase {
  std::string line;
  // Set in the store before the call, since they decide whether the keyword is allowed at all.
  int numcom, irefobs;
  double value;
  Entries left;
  std::string error;
};
class Zerosenval : public testing::TestWithParam<ZeroCase> {};
TEST_P(Zerosenval, ReadsAndTests) {
  const ZeroCase& c = GetParam();
  MessageSource m;
  VornData d;
  d.numcom = c.numcom;
  d.irefobs = c.irefobs;
  std::string line = c.line;
  EXPECT_EQ(failure_of([&] { read_zerosenval(m.in, line, d); }), c.error);
  if (!c.error.empty()) return;
  // The flag has to be raised together with the value, because the value alone does not show that
  // the user gave it.
  EXPECT_EQ(d.izerosenval, 1);
  EXPECT_EQ(d.zerosenval, c.value);
  EXPECT_EQ(entries(line), c.left);
}
// Either condition is enough: the first case has two commands, the second one command with
// re-referencing. The limit itself is excluded on both sides, so -1e29 passes but 1e30 and -1e30
// do not. A missing equals sign, a missing value and an unreadable value all give the same
// message.
INSTANTIATE_TEST_SUITE_P(
    Table, Zerosenval,
    testing::Values(
        ZeroCase{"0.1 zerosenval = -1e29 2", 2, 0, -1e29, {"0.1", "2"}, ""},
        ZeroCase{"zerosenval=5 0.1", 1, 1, 5, {"0.1"}, ""},
        ZeroCase{"zerosenval=1e30", 2, 0, 0, {},
                 "ZEROSENVAL must have an absolute value of less than 1.0E30 at line 7 of file case.vrn."},
        ZeroCase{"zerosenval=-1e30", 2, 0, 0, {},
                 "ZEROSENVAL must have an absolute value of less than 1.0E30 at line 7 of file case.vrn."},
        ZeroCase{"zerosenval 5", 2, 0, 0, {},
                 "Error reading value for ZEROSENVAL variable from line 7 of file case.vrn."},
        ZeroCase{"zerosenval=", 2, 0, 0, {}, "Error reading value for ZEROSENVAL variable from line 7 of file case.vrn."},
        ZeroCase{"zerosenval=x1", 2, 0, 0, {},
                 "Error reading value for ZEROSENVAL variable from line 7 of file case.vrn."}));

struct StopCase {
  std::string line;
  double stophours;
  // 1 for a hard stop, 0 for a soft one and -1 when the line has neither.
  int softhard;
  std::string left;  // the line after the entries were taken out, entries joined by one blank
  std::string error;
};
class StopHours : public testing::TestWithParam<StopCase> {};
// The rest of the line keeps its letter case here, unlike after read_real_keyword: "Sched.Dat"
// must come back as written, since it is still to be read from the line.
TEST_P(StopHours, ReadsOneOfTheTwo) {
  const StopCase& c = GetParam();
  MessageSource m;
  VornData d;
  std::string line = c.line;
  EXPECT_EQ(failure_of([&] { take_line7_stophours(m.in, line, d); }), c.error);
  if (!c.error.empty()) return;
  EXPECT_EQ(d.stophours, c.stophours);
  EXPECT_EQ(d.softhard, c.softhard);
  std::string joined;
  for (const auto& e : entries(line)) joined += (joined.empty() ? "" : " ") + e;
  EXPECT_EQ(joined, c.left);
}
// The two keywords exclude each other, even when both values are good. NaN is refused with the
// message for values not above zero. In the last case 990 digits and a blank fill 991 characters,
// so the first 1000 end after "hardstoph"; the keyword is not recognised, the line stays whole and
// the defaults remain.
INSTANTIATE_TEST_SUITE_P(
    Table, StopHours,
    testing::Values(
        StopCase{"20 0.005 4 4 0.005 4 Sched.Dat", kUnsetHuge, -1, "20 0.005 4 4 0.005 4 Sched.Dat", ""},
        StopCase{"20 HardStopHours = 12 0.005 4 4 0.005 4 Sched.Dat", 12, 1, "20 0.005 4 4 0.005 4 Sched.Dat", ""},
        StopCase{"SOFTSTOPHOURS=1.5 20", 1.5, 0, "20", ""},
        StopCase{"hardstophours=12 softstophours=3", 0, 0, "",
                 "Either \"HARDSTOPHOURS\" or \"SOFTSTOPHOURS\" can appear on line 7 of file case.vrn, but not both."},
        StopCase{"hardstophours=0", 0, 0, "", "HARDSTOPHOURS must be greater than zero at line 7 of file case.vrn."},
        StopCase{"softstophours=-2", 0, 0, "", "SOFTSTOPHOURS must be greater than zero at line 7 of file case.vrn."},
        StopCase{"hardstophours=nan", 0, 0, "",
                 "HARDSTOPHOURS must be greater than zero at line 7 of file case.vrn."},
        StopCase{"hardstophours 12", 0, 0, "",
                 "Cannot read value of HARDSTOPHOURS variable from line 7 of file case.vrn."},
        StopCase{"hardstophours=", 0, 0, "",
                 "Cannot read value of HARDSTOPHOURS variable from line 7 of file case.vrn."},
        StopCase{"hardstophours=x", 0, 0, "",
                 "Cannot read value of HARDSTOPHOURS variable from line 7 of file case.vrn."},
        StopCase{"hardstophours=1 hardstophours=2", 0, 0, "",
                 "HARDSTOPHOURS variable appears twice on line 7 of file case.vrn."},
        // Only the first 1000 characters are looked at.
        StopCase{std::string(990, '1') + " hardstophours=5", kUnsetHuge, -1,
                 std::string(990, '1') + " hardstophours=5", ""}));

struct AbsCase {
  std::string line;
  // Indexes count from 1, as they are written in the line. An empty list also means that the
  // reader must report that it found none.
  std::vector<std::pair<int, double>> set;  // index, value
  Entries left;
  std::string error;
};
class Absparmax : public testing::TestWithParam<AbsCase> {};
TEST_P(Absparmax, ReadsIndexedEntries) {
  const AbsCase& c = GetParam();
  MessageSource m;
  // Starts as zeros, not as the unset mark, so the comparison below also shows that the reader
  // fills in the elements the line does not mention.
  std::array<double, 10> a{};
  std::string line = c.line;
  bool any = false;
  EXPECT_EQ(failure_of([&] { any = get_absparmax(m.in, line, a); }), c.error);
  if (!c.error.empty()) return;
  // True as soon as one indexed entry was read, however many there are.
  EXPECT_EQ(any, !c.set.empty());
  std::array<double, 10> want;
  want.fill(kAbsparmaxUnset);
  // Moves from the 1-based index of the line to the 0-based array: index 3 with 0.5 sets want[2].
  for (auto [i, v] : c.set) want[static_cast<std::size_t>(i - 1)] = v;
  EXPECT_EQ(a, want);
  EXPECT_EQ(entries(line), c.left);
}
// Blanks may stand around the brackets, the index and the equals sign, and several entries may
// share a line if their indexes differ. Indexes 1 to 10 are allowed, so 0 and 11 fail. A value of
// 0 is refused as well. A missing bracket, an empty or unreadable index, or anything between the
// bracket and the equals sign gives the message on incorrect specification; a missing or
// unreadable value has its own.
INSTANTIATE_TEST_SUITE_P(
    Table, Absparmax,
    testing::Values(
        AbsCase{"10 10 0.001", {}, {"10", "10", "0.001"}, ""},
        AbsCase{"10 absparmax(3)=0.5 10 0.001", {{3, 0.5}}, {"10", "10", "0.001"}, ""},
        AbsCase{"absparmax ( 3 ) = 0.5 absparmax(10)=2 1 2 3", {{3, 0.5}, {10, 2}}, {"1", "2", "3"}, ""},
        AbsCase{"absparmax(11)=1", {}, {}, "ABSPARMAX index out of range at line 7 of file case.vrn."},
        AbsCase{"absparmax(0)=1", {}, {}, "ABSPARMAX index out of range at line 7 of file case.vrn."},
        AbsCase{"absparmax(3)=0", {}, {}, "ABSPARMAX variable negative at line 7 of file case.vrn."},
        AbsCase{"absparmax(3)=1 absparmax(3)=2", {}, {},
                "ABSPARMAX index referenced twice at line 7 of file case.vrn."},
        AbsCase{"absparmax(3) x=1", {}, {}, "Incorrect specification of ABSPARMAX data line 7 of file case.vrn."},
        AbsCase{"absparmax 3=1", {}, {}, "Incorrect specification of ABSPARMAX data line 7 of file case.vrn."},
        AbsCase{"absparmax(3=1", {}, {}, "Incorrect specification of ABSPARMAX data line 7 of file case.vrn."},
        AbsCase{"absparmax()=1", {}, {}, "Incorrect specification of ABSPARMAX data line 7 of file case.vrn."},
        AbsCase{"absparmax(x)=1", {}, {}, "Incorrect specification of ABSPARMAX data line 7 of file case.vrn."},
        AbsCase{"1 2 3 absparmax(3)=", {}, {}, "Cannot read value of ABSPARMAX variable at line 7 of file case.vrn."},
        AbsCase{"absparmax(3)=abc", {}, {},
                "Cannot read value of ABSPARMAX variable at line 7 of file case.vrn."}));

}  // namespace
}  // namespace vcost
