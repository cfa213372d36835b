/*
 * Checks how option words are taken off four control data lines, and how the PHIABANDON entry, a
 * number or a schedule file, turns into a limit for each iteration. A word table hands one line to
 * one step, which edits the line in place and sets fields of a fresh VornData; run_word_case then
 * compares the failure text, the fields and the entries left. The PHIABANDON tests start from
 * with_noptmax, because the array has to be allocated and noptmax and the mode set before
 * read_phiabandon runs. They read the array back whole through elements, or index by index where
 * noptmax is too large for that.
 */
#include "reader/option_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "reader_test_support.h"
#include "text/fields.h"
#include "text/strings.h"

namespace vcost {
namespace {

using namespace testing_support;

using WordStep = void (*)(const LineReader&, std::string&, VornData&);

// One row of a word table. A row with a non-empty error needs neither check nor left, so it passes
// nullptr and an empty list. A row with an empty error must have a callable check, since it is
// called without a test for null.
struct WordCase {
  std::string line;  // lower case, as the section hands it over
  std::function<bool(const VornData&)> check;
  Entries left;
  std::string error;
};

void run_word_case(WordStep step, const WordCase& c, VornData& d) {
  MessageSource m;
  std::string line = c.line;
  EXPECT_EQ(failure_of([&] { step(m.in, line, d); }), c.error);
  // Looks at the expected error, not the one that came back. After an expected failure nothing is
  // required of the store or of the partly edited line.
  if (!c.error.empty()) return;
  EXPECT_TRUE(c.check(d));
  EXPECT_EQ(entries(line), c.left);
}

class ObsrerefWords : public testing::TestWithParam<WordCase> {};
TEST_P(ObsrerefWords, Line3) {
  VornData d;
  run_word_case(take_obsreref_words, GetParam(), d);
}
// The words may stand before, between or after the numbers. A bare word gives irefobs 1 and pause
// 0, obsreref_3 gives pause 3, and of two suffixed words the later one wins, so obsreref_2
// followed by obsreref_5 leaves 5. The suffix must be a whole integer above zero: 3x cannot be
// read, while 0 and -2 are read and then refused. Mixing in noobsreref fails in either order, and
// orr_not_first needs obsreref on the same line.
INSTANTIATE_TEST_SUITE_P(
    Table, ObsrerefWords,
    testing::Values(
        WordCase{"1 1 single point",
                 [](const VornData& d) { return d.irefobs == 0 && d.irefobs_pause == 0 && d.orr_not_first == 0; },
                 {"1", "1", "single", "point"}, ""},
        WordCase{"1 1 obsreref single point",
                 [](const VornData& d) { return d.irefobs == 1 && d.irefobs_pause == 0; },
                 {"1", "1", "single", "point"}, ""},
        WordCase{"obsreref_3 1 1 single point", [](const VornData& d) { return d.irefobs == 1 && d.irefobs_pause == 3; },
                 {"1", "1", "single", "point"}, ""},
        WordCase{"1 obsreref_2 1 obsreref_5", [](const VornData& d) { return d.irefobs_pause == 5; }, {"1", "1"}, ""},
        WordCase{"1 noobsreref 1", [](const VornData& d) { return d.irefobs == 0; }, {"1", "1"}, ""},
        // The character after a bare OBSREREF goes with it.
        WordCase{"1 obsrerefx 1", [](const VornData& d) { return d.irefobs == 1; }, {"1", "1"}, ""},
        WordCase{"1 obsreref orr_not_first 1", [](const VornData& d) { return d.orr_not_first == 1; }, {"1", "1"},
                 ""},
        WordCase{"noobsreref obsreref_3", nullptr, {},
                 "Contradictory values have been supplied for the \"obsreref\" variable."},
        WordCase{"obsreref noobsreref", nullptr, {},
                 "Contradictory values have been supplied for the \"obsreref\" variable."},
        WordCase{"1 obsreref_ 1", nullptr, {}, "Cannot read integer following \"obseref_\" string."},
        WordCase{"1 obsreref_3x 1", nullptr, {}, "Cannot read integer following \"obseref_\" string."},
        WordCase{"1 obsreref_0 1", nullptr, {}, "Integer following \"obsreref_\" string must be positive."},
        WordCase{"1 obsreref_-2 1", nullptr, {}, "Integer following \"obsreref_\" string must be positive."},
        WordCase{"1 1 orr_not_first", nullptr, {},
                 "\"ORR_NOT_FIRST appears on line 7 of VORN control file. However observation re-referencing is "
                 "not switched on."}));

class ForgiveWords : public testing::TestWithParam<WordCase> {};
TEST_P(ForgiveWords, Line4) {
  VornData d;
  run_word_case(take_forgive_words, GetParam(), d);
}
// The two derforgive words do not contradict each other: with noderforgive followed by derforgive
// the field ends at 1 and both words leave the line. There is no such freedom for nolamforgive,
// which is refused even on its own.
INSTANTIATE_TEST_SUITE_P(
    Table, ForgiveWords,
    testing::Values(
        WordCase{"10 2 0.3 0.03 10", [](const VornData& d) { return d.lamforgive == 0 && d.derforgive == 0; },
                 {"10", "2", "0.3", "0.03", "10"}, ""},
        WordCase{"10 lamforgive 5", [](const VornData& d) { return d.lamforgive == 1; }, {"10", "5"}, ""},
        WordCase{"10 derforgive 5", [](const VornData& d) { return d.derforgive == 1; }, {"10", "5"}, ""},
        WordCase{"10 noderforgive 5", [](const VornData& d) { return d.derforgive == 0; }, {"10", "5"}, ""},
        WordCase{"10 noderforgive derforgive", [](const VornData& d) { return d.derforgive == 1; }, {"10"}, ""},
        // A word is known only after a blank.
        WordCase{"lamforgive 10", [](const VornData& d) { return d.lamforgive == 0; }, {"lamforgive", "10"}, ""},
        WordCase{"10 nolamforgive", nullptr, {},
                 "VORN_MX requires that LAMFORGIVE not be set to \"nolamforgive\" at line 7 of file case.vrn."}));

class BoundscaleWords : public testing::TestWithParam<WordCase> {};
TEST_P(BoundscaleWords, Line6) {
  VornData d;
  // A value that no row expects, so the rows wanting 0 or 1 prove that the step writes the field
  // itself, even when the line holds no boundscale word.
  d.iboundscale = 7;
  run_word_case(take_boundscale_words, GetParam(), d);
}
// One boundscale word at most is accepted. Repeating either word, or giving noboundscale and then
// boundscale, ends in the same illegal entry message and not in one about contradictory entries.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundscaleWords,
    testing::Values(
        WordCase{"0.1", [](const VornData& d) { return d.iboundscale == 0; }, {"0.1"}, ""},
        WordCase{"0.1 boundscale 3", [](const VornData& d) { return d.iboundscale == 1; }, {"0.1", "3"}, ""},
        WordCase{"0.1 noboundscale", [](const VornData& d) { return d.iboundscale == 0; }, {"0.1"}, ""},
        WordCase{"0.1 boundscale boundscale", nullptr, {},
                 "Illegal entry on line 7 of file case.vrn. Check with VORNCHEK."},
        WordCase{"0.1 noboundscale boundscale", nullptr, {},
                 "Illegal entry on line 7 of file case.vrn. Check with VORNCHEK."},
        WordCase{"0.1 noboundscale noboundscale", nullptr, {},
                 "Illegal entry on line 7 of file case.vrn. Check with VORNCHEK."}));

class OutputOptionWords : public testing::TestWithParam<WordCase> {};
TEST_P(OutputOptionWords, Line8) {
  VornData d;
  run_word_case(take_output_option_words, GetParam(), d);
}
// For the row that begins with jcosave the field would be 1 either way, so it is the entry still
// on the line that shows the word was not taken.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputOptionWords,
    testing::Values(
        WordCase{"1 1 1",
                 [](const VornData& d) {
                   // Without any words jcosave and verboserec are 1 and the other five flags 0, so
                   // for those two it is the negative word that changes something.
                   return d.ijco == 0 && d.irei == 0 && d.jcosave == 1 && d.verboserec == 1 && d.parsaveitn == 0 &&
                          d.parsaverun == 0 && d.write_rrf == 0;
                 },
                 {"1", "1", "1"}, ""},
        WordCase{"1 1 1 jcosaveitn reisaveitn nojcosave noverboserec parsaveitn parsaverun rrfsave",
                 [](const VornData& d) {
                   // The word jcosaveitn begins with jcosave, yet the two are told apart: ijco
                   // becomes 1 while nojcosave sets jcosave to 0, and no contradiction is
                   // reported.
                   return d.ijco == 1 && d.irei == 1 && d.jcosave == 0 && d.verboserec == 0 && d.parsaveitn == 1 &&
                          d.parsaverun == 1 && d.write_rrf == 1;
                 },
                 {"1", "1", "1"}, ""},
        WordCase{"1 1 1 nojcosaveitn noreisaveitn noparsaveitn noparsaverun norrfsave",
                 [](const VornData& d) {
                   // These are the values a line without words gives too, so what the row adds is
                   // that all five negative words are accepted and removed.
                   return d.ijco == 0 && d.irei == 0 && d.parsaveitn == 0 && d.parsaverun == 0 && d.write_rrf == 0;
                 },
                 {"1", "1", "1"}, ""},
        // The negative iteration word is not looked for when the positive one is there.
        WordCase{"1 1 1 jcosaveitn nojcosaveitn", [](const VornData& d) { return d.ijco == 1; },
                 {"1", "1", "1", "nojcosaveitn"}, ""},
        // Without a blank before it the first entry is not an option word.
        WordCase{"jcosave 1 1 1", [](const VornData& d) { return d.jcosave == 1; }, {"jcosave", "1", "1", "1"},
                 ""},
        WordCase{"1 1 1 jcosave nojcosave", nullptr, {},
                 "Contradictory entries on line 7 of VORN control file case.vrn."},
        WordCase{"1 1 1 noverboserec verboserec", nullptr, {},
                 "Contradictory entries on line 7 of VORN control file case.vrn."},
        WordCase{"1 1 1 parsaveitn noparsaveitn", nullptr, {},
                 "Contradictory entries on line 7 of VORN control file case.vrn."},
        WordCase{"1 1 1 parsaverun noparsaverun", nullptr, {},
                 "Contradictory entries on line 7 of VORN control file case.vrn."},
        WordCase{"1 1 1 rrfsave norrfsave", nullptr, {},
                 "Contradictory entries on line 7 of VORN control file case.vrn."}));

// phiabandon as line 7 leaves it before entry 9 is read.
VornData with_noptmax(int noptmax, VornMode vornmode = VornMode::estimation) {
  VornData d;
  d.noptmax = noptmax;
  d.vornmode = vornmode;
  // Indexes run from 0 to noptmax, hence one element more than noptmax. The floor of 1 gives two
  // elements even for noptmax -1. The sum is done in long long because 2147483647 + 1 would
  // overflow an int.
  d.phiabandon.allocate(std::max<long long>(noptmax, 1) + 1, kUnsetHuge, 0);
  return d;
}

// Includes last_index, so noptmax 3 gives four values. It builds a full vector and is meant for
// small noptmax.
std::vector<double> elements(const VornData& d) {
  std::vector<double> out;
  for (long long i = 0; i <= d.phiabandon.last_index(); ++i) out.push_back(d.phiabandon.get(i));
  return out;
}
using Values = std::vector<double>;

TEST(Phiabandon, ValueForEveryIteration) {
  VornData d = with_noptmax(3);
  read_phiabandon("250", d);
  EXPECT_EQ(elements(d), (Values{250, 250, 250, 250}));
  d = with_noptmax(3);
  read_phiabandon("-5", d);
  EXPECT_EQ(elements(d), (Values{kUnsetHuge, kUnsetHuge, kUnsetHuge, kUnsetHuge}));
  d = with_noptmax(3, VornMode::pareto);
  read_phiabandon("0", d);  // no limit is allowed in Pareto mode
  EXPECT_EQ(elements(d), (Values{kUnsetHuge, kUnsetHuge, kUnsetHuge, kUnsetHuge}));
  // Same store and mode as the call above, so the accepted 0 and the refused 250 differ just in
  // the value.
  EXPECT_EQ(failure_of([&] { read_phiabandon("250", d); }),
            "Objective function abandonment limit PHIABANDON must not be set to a positive value if VORN is run in "
            "PARETO mode.");
}

// With noptmax -1 the missing file causes no failure, and both elements must read -1.0E100.
TEST(Phiabandon, FileIgnoredWithoutIterations) {
  VornData d = with_noptmax(-1);
  read_phiabandon("no_such_file.dat", d);
  EXPECT_EQ(elements(d), (Values{-1.0E100, -1.0E100}));
}

TEST(Phiabandon, FileRefusedInParetoModeAndWhenMissing) {
  VornData d = with_noptmax(5, VornMode::pareto);
  // The mode is checked before the file is opened: no file is created here, yet the message is
  // about Pareto mode.
  EXPECT_EQ(failure_of([&] { read_phiabandon("sched.dat", d); }),
            "Abandonment schedule file must not be supplied if VORN is run in Pareto mode.");
  d = with_noptmax(5);
  // The capitals in the name must survive into the message, so the entry may not be lower-cased on
  // the way.
  EXPECT_EQ(failure_of([&] { read_phiabandon("/nonexistent/Sched.Dat", d); }),
            "Cannot open file /nonexistent/Sched.Dat cited at line 9 of VORN control file.");
}

// One schedule file and the elements expected from it. Rows with an error leave want empty, as it
// is not compared then.
struct ScheduleCase {
  std::string content;
  int noptmax;
  Values want;
  std::string error;  // {schedule} stands for the file's name
};
class ScheduleFile : public testing::TestWithParam<ScheduleCase> {};
TEST_P(ScheduleFile, FillsElementsUpToNoptmax) {
  const ScheduleCase& c = GetParam();
  TempFile file(c.content);
  ASSERT_FALSE(file.path().empty());
  VornData d = with_noptmax(c.noptmax);
  std::string error = c.error;
  // The path is known only once TempFile has made the file, so the table carries a placeholder; 10
  // is the length of "{schedule}".
  if (auto p = error.find("{schedule}"); p != std::string::npos) error.replace(p, 10, file.path());
  EXPECT_EQ(failure_of([&] { read_phiabandon(file.path(), d); }), error);
  if (error.empty()) {
    EXPECT_EQ(elements(d), c.want);
  }
}
// With noptmax 5 there are six elements. The values 100, 90, 80 fill indexes 0 to 2 and the last
// one is repeated up to index 5. Reading stops once six values are found, so the words "not read"
// after the seventh do no harm, whereas abc on the second line is reached and fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleFile,
    testing::Values(ScheduleCase{"100\n90\n80\n", 5, {100, 90, 80, 80, 80, 80}, ""},
                    ScheduleCase{"1\n2\n3\n4\n5\n", 5, {1, 2, 3, 4, 5, 5}, ""},
                    ScheduleCase{"1\n2\n3\n4\n5\n6\n7\nnot read\n", 5, {1, 2, 3, 4, 5, 6}, ""},
                    // Blank lines are passed over; the rest of a line is ignored; values stay as read.
                    ScheduleCase{"\n  -3.5 first\n\n\n0, 9\n", 3, {-3.5, 0, 0, 0}, ""},
                    ScheduleCase{"", 5, {}, "No PHIABANDON values found in file {schedule}."},
                    ScheduleCase{"\n\n", 5, {}, "No PHIABANDON values found in file {schedule}."},
                    ScheduleCase{"100\nabc\n", 5, {}, "Error reading PHIABANDON values from file {schedule}."}));

// Two values must answer for indexes 0 to 2147483647, with the last one standing for every index
// from 1 on. Stored in full at eight bytes each, they would take 16 GiB, hence the limit on
// stored().
TEST(Phiabandon, LargestNoptmaxKeepsMemoryToTheFile) {
  TempFile file("7\n6\n");
  VornData d = with_noptmax(2147483647);
  read_phiabandon(file.path(), d);
  EXPECT_EQ(d.phiabandon.get(0), 7);
  EXPECT_EQ(d.phiabandon.get(1), 6);
  EXPECT_EQ(d.phiabandon.get(2), 6);
  EXPECT_EQ(d.phiabandon.get(2147483647), 6);
  EXPECT_LE(d.phiabandon.stored(), 2u);
}

TEST(Phiabandon, QuotedNameWithBlank) {
  testing_support::ScratchFolder dir("vcost_sched_dir");
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.write("my sched.dat", "42\n").string();
  std::string line = "20 0.005 4 4 0.005 4 0 0 \"" + path + "\"";
  // Has to run before the line is split, or the blank in "my sched.dat" would cut the name in two
  // and give more than nine fields.
  protect_quoted_blanks(line);
  const LineFields f(line);
  // An ASSERT, because f[9] below needs a ninth field; fields are counted from 1.
  ASSERT_EQ(f.count(), 9);
  VornData d = with_noptmax(2);
  read_phiabandon(f[9], d);
  EXPECT_EQ(elements(d), (Values{42, 42, 42}));
}

}  // namespace
}  // namespace vcost
