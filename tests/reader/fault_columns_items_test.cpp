// The columns of the entry at fault, for the faults of the parameter data,
// observation, model, prior information, regularisation, Pareto, covariance
// and distribution files sections, and the place of a fault about a file
// that the control file names: the line naming it, on the name. Each case
// is read with the first fault and with every fault listed, line by line
// and on two threads, and must place its first fault the same way each time.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/frame/file_access.h"
#include "reader/read_control_file.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// The small valid control files the cases change.
enum class Base {
  estimation,      // parameter data to prior information
  regularisation,  // with a regularisation section
  pareto,          // with a Pareto section
  distribution,    // with a distribution files section
  // These six lines go in ahead of the parameter groups, so every later line of this base lies six
  // further on than in the others: the first parameter line is 21, not 15.
  simultaneous,    // with a simultaneous increments section (lines 11 to 16)
  obs_file,        // observations in the file obs.dat
  obs_external,    // observations and standard deviations in the file obs.dat
};

// Line 1 is "vcf"; line 15 the first parameter line, 18 the equation, 19 the
// tied line, 21 and 22 the observation groups, 24 to 26 the observations, 28
// the model command, 30 and 31 the file pairs, 33 the prior information
// equation and 34 on the section that follows.
std::vector<std::string> base_lines(Base base) {
  std::vector<std::string> lines = {
      "vcf",
      "* control data",
      "norestart estimation",
      "3 3 2 1 2 nparsec=1 nequation=1",
      "1 1 single point 1 0 0",
      "10.0 -3.0 0.3 0.03 10",
      "10.0 10.0 0.001 absparmax(1)=1.0",
      "0.1",
      "3 0.005 4 4 0.005 4",
      "1 1 1",
      "* parameter groups",
      "g1 relative 0.01 0.0 always_2 2.0 parabolic",
      "g2 relative 0.01 0.0 always_3 2.0 outside_pts",
      "* parameter data",
      "p1 log factor 1.0 0.01 100 g1 1.0 0.0",
      "p2 none relative 5.0 0 10 g2 1.0 0.0 1",
      "p3 tied relative 1.0 0 10 g2 1.0 0.0",
      "s1 = 2 * p1",
      "p3 p2",
      "* observation groups",
      "obsgp",
      "regul_pi",
      "* observation data",
      "o1 1.0 1.0 obsgp",
      "o2 2.0 1.0 obsgp",
      "o3 3.0 1.0 obsgp",
      "* model command line",
      "model.sh",
      "* model input/output",
      "model.tpl model.in",
      "model.ins model.out",
      "* prior information",
      "pi1 1.0 * log(p1) = 0.5 1.0 regul_pi",
  };
  const auto append = [&](std::initializer_list<const char*> more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  switch (base) {
    case Base::estimation:
      break;
    case Base::regularisation:
      lines[2] = "norestart regularisation";
      append({"* regularisation", "1.0e-10 1.05e-10 0.1", "1.0 1.0e-10 1.0e10", "1.3 1.0e-2 1"});
      break;
    case Base::pareto:
      lines[2] = "norestart pareto";
      append({"* pareto", "obsgp", "1.0 10.0 5", "2 3 3", "0", "0"});
      break;
    case Base::distribution:
      append({"* distribution files", "1 src1 tgt1", "2 src2 tgt2 msrc2 atgt2", "command = \"echo hi\""});
      break;
    case Base::simultaneous:
      lines.insert(lines.begin() + 10, {"* simultaneous increments", "1 0", "blanking_file = blank.jcz",
                                        "si_file =", "0", "0.5 0.5 3 0 0 0"});
      break;
    case Base::obs_file:
    case Base::obs_external:
      lines[22] = base == Base::obs_file ? "* observation data file" : "* observation data external";
      lines[23] = "obs.dat";
      lines[24] = "# the observations are in obs.dat";
      lines[25] = "#";
      break;
  }
  return lines;
}

constexpr const char* kObsFile = "vof\no1 1.0 1.0 obsgp\no2 2.0 1.0 obsgp\no3 3.0 1.0 obsgp\n";
// The first line names the columns here, and the standard deviation is a fifth entry after the
// group. In "o1 1.0 1.0 obsgp 0.1" it starts in column 18, which is where the standard deviation
// cases place their faults.
constexpr const char* kObsExternal =
    "obsnme obsval weight obgnme standard_deviation\n"
    "o1 1.0 1.0 obsgp 0.1\no2 2.0 1.0 obsgp 0.2\no3 3.0 1.0 obsgp 0.3\n";

// Lines by number (from 1) and the text that takes the place of each: one
// line, or several separated by line feeds.
using Changes = std::vector<std::pair<int, std::string>>;

// The tables fill this by position, so the order of the fields matters. The last two have
// defaults, and only cases whose fault lies in obs.dat give them.
struct ColumnCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores. Different tables may use the same name, since each has its
  // own prefix.
  const char* name;
  Base base;
  // The numbers are those of the base before any change, even when an earlier change of the same
  // case puts several lines in place of one.
  Changes changes;
  std::string_view code;
  long long line;
  std::optional<Columns> columns;  // nothing: the whole line
  const char* file = "case.vrn";   // the file the fault lies in (the name it was opened by)
  const char* obs_text = nullptr;  // obs.dat in place of the valid one
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ColumnCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

std::string text_of(const ColumnCase& c) {
  std::vector<std::string> lines = base_lines(c.base);
  // at() throws for a number outside the base, so a mistyped line number stops the test instead of
  // writing out of bounds.
  for (const auto& [number, text] : c.changes) lines.at(static_cast<std::size_t>(number - 1)) = text;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Every fault of the control file `text` (the first only, without
// `all_faults`), obs.dat and blank.jcz held beside it.
std::vector<ReadFailure> faults_of(const std::string& text, const std::string& obs_text, bool all_faults) {
  FileAccess files;
  // The map holds views, not copies, of the two texts. They stay valid because the caller's
  // strings outlive the call, and the read is finished before this function returns.
  const std::map<std::string, std::string_view> held = {
      {"case.vrn", text}, {"obs.dat", obs_text}, {"blank.jcz", "x\n"}};
  files.held_text = [&held](const std::string& path) -> std::optional<std::string_view> {
    const auto it = held.find(path);
    // A name that is not in the map gives nothing. The cases for missing files use this:
    // "MISSING.DAT" is not held, and the reader is expected to report it as a file it cannot open.
    // The lookup is exact, so letter case and blanks in the name count.
    if (it == held.end()) return std::nullopt;
    return it->second;
  };
  ReadOptions options;
  options.files = &files;
  options.all_faults = all_faults;
  return read_control_file("case.vrn", options).faults;
}

// Turning both sides into text makes a failed comparison readable, as in "4..9" against "the whole
// line". An absent range can match only another absent range, since no pair of numbers gives that
// wording.
std::string shown(const std::optional<Columns>& c) {
  return c ? std::to_string(c->first) + ".." + std::to_string(c->last) : "the whole line";
}

// Holds no state of its own. It exists so that the one test body below can be instantiated once
// for each table of cases.
class FaultColumns : public testing::TestWithParam<ColumnCase> {};

// Reads each case four times, in order and on two threads, each with the first fault only and with
// every fault. The same expectations apply to all four, so a place that depends on how the file
// was read shows up as a failure that names the way.
TEST_P(FaultColumns, TheFirstFaultLiesOnItsEntry) {
  const ColumnCase& c = GetParam();
  const std::string text = text_of(c);
  // A case's own text comes first, then the valid one in the form its base needs. Bases that read
  // their observations from the control file get the text too, but do not name obs.dat.
  const char* obs = c.obs_text ? c.obs_text : c.base == Base::obs_external ? kObsExternal : kObsFile;
  const ReadingSetting restore;
  for (const bool two_threads : {false, true}) {
    ParallelReading reading;
    reading.enabled = two_threads;
    // The two least sizes are put at 0 and 1 byte so that the shortness of these texts is no
    // reason to read them in order. With larger limits the two-thread rounds could pass without
    // using the second thread.
    reading.min_file_bytes = 0;
    reading.min_round_bytes = 1;
    parallel_reading() = reading;
    for (const bool all_faults : {false, true}) {
      const std::vector<ReadFailure> faults = faults_of(text, obs, all_faults);
      const std::string way =
          std::string(two_threads ? "two threads" : "in order") + (all_faults ? ", every fault" : "");
      // This has to be an ASSERT: front() on an empty vector is undefined. It ends the test for
      // the case at once, so the remaining ways are not tried, whereas a failed EXPECT below lets
      // them go on.
      ASSERT_FALSE(faults.empty()) << way;
      // Only the first fault is compared. A change may cause further faults later in the text, and
      // with every fault listed these follow it without affecting the result.
      const ReadFailure& f = faults.front();
      EXPECT_EQ(f.code, c.code) << way << ": " << f.message;
      EXPECT_EQ(f.line, c.line) << way << ": " << f.message;
      EXPECT_EQ(shown(f.columns), shown(c.columns)) << way << ": " << f.message;
      EXPECT_EQ(f.file, c.file) << way;
      // The file and the path agree here because each file is opened by its bare name. The last
      // test of this file opens one in a directory, where the two differ.
      EXPECT_EQ(f.path, c.file) << way;
    }
  }
}

// Shows that the unchanged bases give no fault, so that what a case reports comes from its
// changes. The list of bases is written out, so a new value of Base must be added by hand. As a
// plain TEST it runs under FaultColumns itself, while the cases run under names such as
// ParameterData/FaultColumns.
TEST(FaultColumns, TheBaseFilesReadClean) {
  for (const Base base : {Base::estimation, Base::regularisation, Base::pareto, Base::distribution,
                          Base::simultaneous, Base::obs_file, Base::obs_external}) {
    // Only the base and the empty list of changes are used by text_of. The code, the line and the
    // columns just fill their places and are not compared.
    const ColumnCase c{"base", base, {}, "", 0, std::nullopt};
    const std::vector<ReadFailure> faults =
        faults_of(text_of(c), base == Base::obs_external ? kObsExternal : kObsFile, true);
    // The message is looked up only when there is one, because the streamed text may be evaluated
    // on failure and faults[0] needs an element. The base is shown as its number, counted from 0
    // in the order of the enumeration.
    EXPECT_TRUE(faults.empty()) << static_cast<int>(base) << ": " << (faults.empty() ? "" : faults[0].message);
  }
}

// Columns count from 1 and both ends belong to the range, so an entry of one character has the
// same number twice. In "p1 linear factor" the word "linear" is at(4, 9).
constexpr Columns at(int first, int last) { return Columns{first, last}; }

const ColumnCase kParameterData[] = {
    {"Transformation", Base::estimation, {{15, "p1 linear factor 1.0 0.01 100 g1 1.0 0.0"}}, "FR07", 15, at(4, 9)},
    {"ChangeLimitWord", Base::estimation, {{16, "p2 none relativ 5.0 0 10 g2 1.0 0.0"}}, "FR07", 16, at(9, 15)},
    // Compared by its first 20 characters, placed on all 25.
    {"ChangeLimitLongerThanCompared", Base::estimation,
     {{16, "p2 none relativelyspeakingtoolong 5.0 0 10 g2 1.0 0.0"}}, "FR07", 16, at(9, 33)},
    {"AbsoluteIndexUnreadableIndentedUpperCase", Base::estimation,
     {{16, "  P2 NONE ABSOLUTE(X) 5.0 0 10 G2 1.0 0.0"}}, "PD01", 16, at(11, 21)},
    {"AbsoluteIndexRange", Base::estimation, {{16, "p2 none absolute(11) 5.0 0 10 g2 1.0 0.0"}}, "PD02", 16,
     at(9, 20)},
    {"AbsoluteIndexUnassigned", Base::estimation, {{16, "p2 none absolute(2) 5.0 0 10 g2 1.0 0.0"}}, "PD03", 16,
     at(9, 19)},
    {"AbsoluteLimitOnLog", Base::estimation, {{15, "p1 log absolute(1) 1.0 0.01 100 g1 1.0 0.0"}}, "PD04", 15,
     at(8, 18)},
    {"ValueUnreadable", Base::estimation, {{16, "p2 none relative 5.x 0 10 g2 1.0 0.0"}}, "FR07", 16, at(18, 20)},
    {"LogValueNotPositive", Base::estimation, {{15, "p1 log factor -1.0 0.01 100 g1 1.0 0.0"}}, "FR07", 15,
     at(15, 18)},
    {"LogLowerBoundNotPositive", Base::estimation, {{15, "p1 log factor 1.0 0.0 100 g1 1.0 0.0"}}, "FR07", 15,
     at(19, 21)},
    {"BoundsInTheWrongOrderLieOnTheLine", Base::estimation, {{16, "p2 none relative 5.0 10 0 g2 1.0 0.0"}}, "FR07",
     16, std::nullopt},
    {"AdjustableInGroupNone", Base::estimation, {{16, "p2 none relative 5.0 0 10 none 1.0 0.0"}}, "PD05", 16,
     at(27, 30)},
    {"UnknownGroup", Base::estimation, {{16, "p2 none relative 5.0 0 10 g9 1.0 0.0"}}, "PD06", 16, at(27, 28)},
    {"UnknownGroupAfterTabs", Base::estimation, {{16, "\tp2\tnone\trelative\t5.0\t0\t10\tg9\t1.0\t0.0"}}, "PD06",
     16, at(28, 29)},
    {"UnknownGroupAfterBlanksAndATab", Base::estimation, {{16, "  \tp2 none relative 5.0 0 10 g9 1.0 0.0"}},
     "PD06", 16, at(30, 31)},
    // A character of two bytes counts one column.
    {"UnknownGroupAfterAWideCharacter", Base::estimation, {{16, "p\xC3\xA9 none relative 5.0 0 10 g9 1.0 0.0"}},
     "PD06", 16, at(27, 28)},
    {"ScaleZero", Base::estimation, {{16, "p2 none relative 5.0 0 10 g2 0.0 0.0"}}, "PD07", 16, at(30, 32)},
    {"OffsetUnreadable", Base::estimation, {{16, "p2 none relative 5.0 0 10 g2 1.0 zero"}}, "FR07", 16,
     at(34, 37)},
    {"DercomRange", Base::estimation, {{16, "p2 none relative 5.0 0 10 g2 1.0 0.0 2"}}, "PD08", 16, at(38, 38)},
    {"TooFewEntries", Base::estimation, {{16, "p2 none relative 5.0 0 10 g2 1.0"}}, "FR06", 16, std::nullopt},
    // The tied-parameter lines.
    {"TiedUnknownParameter", Base::estimation, {{19, "p9 p2"}}, "FR11", 19, at(1, 2)},
    {"TiedUnknownParent", Base::estimation, {{19, "p3 p9"}}, "FR11", 19, at(4, 5)},
    {"NotTied", Base::estimation, {{19, "p2 p1"}}, "PD12", 19, at(1, 2)},
    {"TiedToItself", Base::estimation, {{19, "p3 p3"}}, "PD13", 19, at(4, 5)},
    {"TiedToFixedIndentedUpperCase", Base::estimation,
     {{16, "p2 fixed relative 5.0 0 10 g2 1.0 0.0"}, {19, "   P3   P2"}}, "PD14", 19, at(9, 10)},
    {"TiedTooFewEntries", Base::estimation, {{19, "p3"}}, "FR06", 19, std::nullopt},
};
// ValuesIn takes the whole table, so a new row is a new test without further changes. The lambda
// names it after the row, as in
// ParameterData/FaultColumns.TheFirstFaultLiesOnItsEntry/Transformation.
INSTANTIATE_TEST_SUITE_P(ParameterData, FaultColumns, testing::ValuesIn(kParameterData),
                         [](const auto& info) { return std::string(info.param.name); });

// Equation lines: a name that is no function, a stray "=" and an operator
// at the end lie on those characters; the other faults of the equation
// engine on the whole line.
const ColumnCase kEquations[] = {
    {"EqualsInColumnOne", Base::estimation,
     {{15, "  = 2 * p1\np1 log factor 1.0 0.01 100 g1 1.0 0.0"}}, "PD09", 15, at(3, 3)},
    {"FunctionName", Base::estimation, {{18, "s1 = 2 * foo(p1)"}}, "EQ06", 18, at(10, 12)},
    {"FunctionNameIndentedUpperCase", Base::estimation, {{18, "   S1 =  2 * FOO(p1)"}}, "EQ06", 18, at(14, 16)},
    {"FunctionNameAmongParameterLines", Base::estimation,
     {{15, "s1 = sqrt(p1) + bar(2)\np1 log factor 1.0 0.01 100 g1 1.0 0.0"}, {18, ""}}, "EQ06", 15, at(17, 19)},
    {"StrayEquals", Base::estimation, {{18, "s1 = p1 = 2"}}, "EQ04", 18, at(9, 9)},
    {"StrayEqualsAfterACodedOperator", Base::estimation, {{18, "s1 = p1 >= 2 = 3"}}, "EQ04", 18, at(14, 14)},
    {"EndsInAnOperator", Base::estimation, {{18, "s1 = 2 * p1 +"}}, "EQ04", 18, at(13, 13)},
    {"EndsInACodedOperator", Base::estimation, {{18, "s1 = p1 .AND."}}, "EQ04", 18, at(9, 13)},
    {"EndsInAPowerWrittenApart", Base::estimation, {{18, "s1 = p1 * *"}}, "EQ04", 18, at(9, 11)},
    {"Unbalanced", Base::estimation, {{18, "s1 = (2 * p1"}}, "EQ03", 18, std::nullopt},
    {"Empty", Base::estimation, {{18, "s1 =   "}}, "EQ01", 18, std::nullopt},
    {"EndsInASign", Base::estimation, {{18, "s1 = (p1)*-"}}, "EQ04", 18, at(11, 11)},
    {"SignWithoutOperandLiesOnTheLine", Base::estimation, {{18, "s1 = p1)*-(p1"}}, "EQ04", 18, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Equations, FaultColumns, testing::ValuesIn(kEquations),
                         [](const auto& info) { return std::string(info.param.name); });

// The last four cases change nothing in the control file and give a faulty obs.dat instead, so
// their line and columns count in that file. In "  o2 2.0 1.0 NOGROUP" the two leading blanks
// count too, which puts the group at 14 to 20. A group name is marked over its full length, 26
// characters in the long one, from 12 to 37.
const ColumnCase kObservations[] = {
    {"UnknownGroup", Base::estimation, {{25, "o2 2.0 1.0 nogroup"}}, "FR13", 25, at(12, 18)},
    {"UnknownGroupIndentedUpperCase", Base::estimation, {{25, "    O2 2.0 1.0 NOGROUP"}}, "FR13", 25, at(16, 22)},
    {"UnknownGroupLongerThanCompared", Base::estimation, {{25, "o2 2.0 1.0 averyveryverylonggroupname"}}, "FR13",
     25, at(12, 37)},
    {"WeightUnreadable", Base::estimation, {{25, "o2 2.0 x.y obsgp"}}, "FR07", 25, at(8, 10)},
    {"ValueUnreadable", Base::estimation, {{25, "o2 2.0.0 1.0 obsgp"}}, "FR07", 25, at(4, 8)},
    {"TooFewEntries", Base::estimation, {{25, "o2 2.0 1.0"}}, "FR06", 25, std::nullopt},
    {"GroupLineTooFewEntries", Base::estimation, {{22, "\"\""}}, "FR06", 22, std::nullopt},
    // In an observation data file: the fault lies in that file's line.
    {"InTheObservationFile", Base::obs_file, {}, "FR13", 3, at(14, 20), "obs.dat",
     "vof\no1 1.0 1.0 obsgp\n  o2 2.0 1.0 NOGROUP\no3 3.0 1.0 obsgp\n"},
    {"StandardDeviationNegative", Base::obs_external, {}, "OB11", 3, at(18, 21), "obs.dat",
     "obsnme obsval weight obgnme standard_deviation\no1 1.0 1.0 obsgp 0.1\no2 2.0 1.0 obsgp -0.1\n"
     "o3 3.0 1.0 obsgp 0.3\n"},
    {"StandardDeviationUnreadable", Base::obs_external, {}, "OB10", 2, at(18, 18), "obs.dat",
     "obsnme obsval weight obgnme standard_deviation\no1 1.0 1.0 obsgp x\n"},
    {"StandardDeviationMissing", Base::obs_external, {}, "OB10", 2, std::nullopt, "obs.dat",
     "obsnme obsval weight obgnme standard_deviation\no1 1.0 1.0 obsgp\n"},
};
INSTANTIATE_TEST_SUITE_P(Observations, FaultColumns, testing::ValuesIn(kObservations),
                         [](const auto& info) { return std::string(info.param.name); });

const ColumnCase kModel[] = {
    {"CommandLinesRunIntoTheNextHeader", Base::estimation, {{28, "* model input/output"}}, "FR07", 28,
     std::nullopt},
    {"FilePairTooFewEntries", Base::estimation, {{30, "model.tpl"}}, "FR06", 30, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Model, FaultColumns, testing::ValuesIn(kModel),
                         [](const auto& info) { return std::string(info.param.name); });

const ColumnCase kPriorInformation[] = {
    {"UnknownParameter", Base::estimation, {{33, "pi1 1.0 * log(p9) = 0.5 1.0 regul_pi"}}, "PI03", 33, at(11, 17)},
    {"FixedOrTied", Base::estimation, {{33, "pi1 1.0 * p3 = 0.5 1.0 regul_pi"}}, "PI04", 33, at(11, 12)},
    {"LogOfUntransformed", Base::estimation, {{33, "pi1 1.0 * log(p2) = 0.5 1.0 regul_pi"}}, "PI05", 33,
     at(11, 17)},
    {"UntransformedOfLog", Base::estimation, {{33, "pi1 1.0 * p1 = 0.5 1.0 regul_pi"}}, "PI06", 33, at(11, 12)},
    {"FactorUnreadable", Base::estimation, {{33, "pi1 1.x * log(p1) = 0.5 1.0 regul_pi"}}, "PI02", 33, at(5, 7)},
    {"TokenOutOfPlace", Base::estimation, {{33, "pi1 1.0 * log(p1) * 0.5 1.0 regul_pi"}}, "PI02", 33, at(19, 19)},
    {"ValueUnreadable", Base::estimation, {{33, "pi1 1.0 * log(p1) = half 1.0 regul_pi"}}, "PI02", 33, at(21, 24)},
    {"WeightUnreadableIndentedUpperCase", Base::estimation, {{33, "   PI1 1.0 * LOG(P1) = 0.5 W REGUL_PI"}}, "PI02",
     33, at(28, 28)},
    {"UnknownGroup", Base::estimation, {{33, "pi1 1.0 * log(p1) = 0.5 1.0 nogroup"}}, "PI07", 33, at(29, 35)},
    {"OnAContinuationLine", Base::estimation,
     {{33, "pi1 1.0 * log(p1)\n  & + 2.0 * log(p9) = 0.5 1.0 regul_pi"}}, "PI03", 34, at(13, 19)},
    // The compressed form counts one line per read, "on or near" a line.
    {"CompressedUnknownGroup", Base::estimation,
     {{4, "3 3 2 -1 2 nparsec=1 nequation=1"}, {33, "pi1 0.5 1.0 nogroup\n1\n1 4 1.0"}}, "PI07", 33,
     std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(PriorInformation, FaultColumns, testing::ValuesIn(kPriorInformation),
                         [](const auto& info) { return std::string(info.param.name); });

// Line 35 is the first line of the section: PHIMLIM PHIMACCEPT ...
const ColumnCase kRegularisation[] = {
    {"PhimlimNotPositive", Base::regularisation, {{35, "-1.0e-10 1.05e-10 0.1"}}, "RG08", 35, at(1, 8)},
    {"PhimacceptNotPositive", Base::regularisation, {{35, "1.0e-10 -1.05e-10 0.1"}}, "RG08", 35, at(9, 17)},
    {"PhimacceptRange", Base::regularisation, {{35, "1.0e-10 2.0e-10 0.1"}}, "RG09", 35, at(9, 15)},
    {"PhimacceptUnreadable", Base::regularisation, {{35, "1.0e-10 x 0.1"}}, "FR07", 35, at(9, 9)},
    {"FracphimTooLarge", Base::regularisation, {{35, "1.0e-10 1.05e-10 1.5"}}, "RG05", 35, at(18, 20)},
    {"EntryAfterFracphim", Base::regularisation, {{35, "1.0e-10 1.05e-10 0.1 lots"}}, "FR07", 35, at(22, 25)},
    {"Memsave", Base::regularisation, {{35, "1.0e-10 1.05e-10 MEMSAVE"}}, "RG06", 35, at(18, 24)},
    {"CgSolver", Base::regularisation, {{35, "1.0e-10 1.05e-10 0.1 nomemsave cg"}}, "RG07", 35, at(32, 33)},
    {"NotNocg", Base::regularisation, {{35, "1.0e-10 1.05e-10 nomemsave solver"}}, "FR07", 35, at(28, 33)},
    {"TooFewEntries", Base::regularisation, {{35, "1.0e-10"}}, "FR06", 35, std::nullopt},
    // Keyword entries are taken out of the line; what is left, and the
    // values taken out, lie where they were written.
    {"MemsaveAfterAKeywordEntry", Base::regularisation, {{35, "reg2measrat=0.5 1.0e-10 1.05e-10 memsave"}}, "RG06",
     35, at(34, 40)},
    {"Reg2measratTooLarge", Base::regularisation, {{35, "1.0e-10 REG2MEASRAT = 1.5 1.05e-10 0.1"}}, "RG01", 35,
     at(23, 25)},
    {"LambdaForRegRange", Base::regularisation, {{35, "1.0e-10 1.05e-10 lambda_for_reg=2"}}, "RG02", 35,
     at(33, 33)},
    {"LambdaForRegRangeAfterReg2measrat", Base::regularisation,
     {{35, "  reg2measrat=0.5 1.0e-10 lambda_for_reg = 7 1.05e-10"}}, "RG02", 35, at(44, 44)},
    {"EntryAfterTwoKeywordEntries", Base::regularisation,
     {{35, "lambda_for_reg=0 1.0e-10 reg2measrat=0.5 -1.05e-10 0.1"}}, "RG08", 35, at(42, 50)},
    {"Line2Word", Base::regularisation, {{36, "1.0 1.0e-10 1.0e10 linear"}}, "FR07", 36, at(20, 25)},
    {"Line2Value", Base::regularisation, {{36, "\t1.0 1.0e-10 max"}}, "FR07", 36, at(14, 16)},
    {"IregadjRange", Base::regularisation, {{37, "1.3 1.0e-2 7"}}, "RG10", 37, at(12, 12)},
    {"IregadjFourTooFewEntries", Base::regularisation, {{37, "1.3 1.0e-2 4"}}, "RG11", 37, std::nullopt},
    {"NoptregadjNotPositive", Base::regularisation, {{37, "1.3 1.0e-2 4 0 1.5"}}, "RG13", 37, at(14, 14)},
    {"RegsingthreshRange", Base::regularisation, {{37, "1.3 1.0e-2 5 1 1.5 2.0"}}, "RG15", 37, at(20, 22)},
};
// Keyword cases check that removing an entry does not move the others. In "lambda_for_reg=0
// 1.0e-10 reg2measrat=0.5 -1.05e-10 0.1" the negative value is the second plain entry, yet it must
// be placed at 42 to 50, where it was written.
INSTANTIATE_TEST_SUITE_P(Regularisation, FaultColumns, testing::ValuesIn(kRegularisation),
                         [](const auto& info) { return std::string(info.param.name); });

// Line 35 is the group, 36 the weight factors, 37 the iterations, 38
// ALT_TERM and 39 NOBS_REPORT.
const ColumnCase kPareto[] = {
    {"UnknownGroupQuoted", Base::pareto, {{35, "  \"no group\""}}, "FR13", 35, at(4, 11)},
    {"GroupWithoutMembers", Base::pareto, {{33, "pi1 1.0 * log(p1) = 0.5 1.0 obsgp"}, {35, "REGUL_PI"}}, "PA02",
     35, at(1, 8)},
    {"GroupWithoutWeights", Base::pareto, {{33, "pi1 1.0 * log(p1) = 0.5 0.0 regul_pi"}, {35, " regul_pi"}},
     "PA03", 35, at(2, 9)},
    {"FirstFactorNegative", Base::pareto, {{36, "-1.0 10.0 5"}}, "FR07", 36, at(1, 4)},
    {"FactorsInTheWrongOrderLieOnTheLine", Base::pareto, {{36, "5.0 1.0 5"}}, "FR07", 36, std::nullopt},
    {"IncrementsBelowOne", Base::pareto, {{36, "1.0 10.0 0"}}, "FR07", 36, at(10, 10)},
    {"IterationsStartNegative", Base::pareto, {{37, "-2 3 3"}}, "FR07", 37, at(1, 2)},
    {"IterationsFinalNegative", Base::pareto, {{37, "2 3 -3"}}, "FR07", 37, at(5, 6)},
    {"IterationsGenerationBelowOne", Base::pareto, {{37, "2 0 3"}}, "FR07", 37, at(3, 3)},
    {"AltTerm", Base::pareto, {{38, "2"}}, "FR07", 38, at(1, 1)},
    {"AltTermUnknownItem", Base::pareto, {{38, "1\no9 above 1.0 2"}}, "PA04", 39, at(1, 2)},
    {"AltTermWordQuotedUpperCase", Base::pareto, {{38, "1\n  'O2' sideways 1.0 2"}}, "FR07", 39, at(8, 15)},
    {"AltTermIterations", Base::pareto, {{38, "1\no2 below 1.0 0"}}, "FR07", 39, at(14, 14)},
    {"ReportCountNegative", Base::pareto, {{39, "-1"}}, "FR07", 39, at(1, 2)},
    {"ReportUnknownItem", Base::pareto, {{39, "2\no1    O9"}}, "PA04", 40, at(7, 8)},
    {"ReportTooFewEntries", Base::pareto, {{39, "3\no1 o2"}}, "FR06", 40, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Pareto, FaultColumns, testing::ValuesIn(kPareto),
                         [](const auto& info) { return std::string(info.param.name); });

// Line 35 and 36 are file lines, 37 the command.
const ColumnCase kDistribution[] = {
    {"TypeUnreadable", Base::distribution, {{35, "x src1 tgt1"}}, "DF05", 35, at(1, 1)},
    {"TypeIllegalIndented", Base::distribution, {{35, "   3 src1 tgt1"}}, "DF06", 35, at(4, 4)},
    {"TooFewEntries", Base::distribution, {{35, "1 src1"}}, "FR06", 35, std::nullopt},
    {"CommandWithoutEquals", Base::distribution, {{37, "  COMMAND echo"}}, "DF02", 37, at(3, 9)},
};
INSTANTIATE_TEST_SUITE_P(DistributionFiles, FaultColumns, testing::ValuesIn(kDistribution),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault about a file that the control file names lies on the line naming
// it, on the name (within its quotes), in the control file.
const ColumnCase kNamedFiles[] = {
    {"ObservationFileCannotBeOpened", Base::obs_file, {{24, "  \"no such obs.dat\""}}, "OB07", 24, at(4, 18)},
    {"ObservationFileCannotBeOpenedUpperCase", Base::obs_file, {{24, "MISSING.DAT  # gone"}}, "OB07", 24,
     at(1, 11)},
    {"BlankingFileMissing", Base::simultaneous, {{13, "blanking_file =  \"no blank.jcz\""}}, "PD20", 13,
     at(19, 30)},
    {"SimultaneousIncrementFileMissing", Base::simultaneous, {{12, "1 1"}, {14, "  SI_FILE = Incs.dat"}}, "PD21", 14,
     at(13, 20)},
    // The covariance matrix file of a group without members.
    {"CovarianceGroupWithoutMembers", Base::estimation,
     {{22, "  regul_pi \"my cov.mat\""}, {33, "pi1 1.0 * log(p1) = 0.5 1.0 obsgp"}}, "CV02", 22, at(13, 22)},
    // The later of two equal target names.
    {"DuplicateManagerTarget", Base::distribution, {{36, "2 src2 tgt1 msrc2 atgt2"}}, "DF09", 36, at(8, 11)},
    {"DuplicateAgentTarget", Base::distribution,
     {{35, "2 src1 tgt1 msrc1 atgt2"}, {36, " 2 src2 tgt2 msrc2 \"atgt2\""}}, "DF09", 36, at(21, 25)},
};
INSTANTIATE_TEST_SUITE_P(NamedFiles, FaultColumns, testing::ValuesIn(kNamedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The ensemble files of the RSI section are checked as they are named.
TEST(NamedFilePlace, AMissingEnsembleFileLiesOnItsName) {
  const std::vector<std::string> section = {
      "* rsi",   "123",     "50 0 2 0.5 1",    "10 10 10 0 0 1.0", "20 5 1",  "0", "1 0.5 3", "2 0 1 1", "0",
      "par.jcb", "obs.jcb", "  'no such.jcb'", "sup.jcb",          "* parameter groups"};
  VornData d;
  LineReader in;
  ReadContext ctx{d, in};
  open_case_text(in, lines_with(section));
  try {
    // read_optional_sections expects the section's header to have been taken already, so this call
    // must come first, and after the text has been opened.
    take_first_line(in);
    read_optional_sections(ctx);
    // Reached only if nothing was thrown. Without it the test would pass when the missing file
    // goes unnoticed, because all the expectations are in the handler.
    FAIL() << "no fault";
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.message, "Cannot find secondary parameter ensemble file \"no such.jcb\".");
    EXPECT_EQ(f.line, 12);
    EXPECT_EQ(f.file, "case.vrn");
    // The opening quote is in column 3, so the name of 11 characters runs from 4 to 14.
    EXPECT_EQ(shown(f.columns), shown(at(4, 14)));
  }
}

TEST(NamedFilePlace, AFaultAboutANamedFileNamesTheNamingLine) {
  MessageSource src;
  // The directory is there to tell the two names apart: the fault's file is only the last part,
  // "case.vrn", while its path keeps "calib/case.vrn".
  src.in.set_path("calib/case.vrn");
  src.in.current_line = "   obs file.dat";
  // Stands for two columns in front of current_line that are no longer part of it. The name begins
  // after three blanks, in column 4 of what is left, so it must be placed at 6, and its 12
  // characters end at 17.
  src.in.lead = 2;
  // The name is passed as a view into current_line, not as a separate string, so that its position
  // in the line can be told from it.
  const NamingPlace place = src.in.naming_place(std::string_view(src.in.current_line).substr(3));
  src.in.set_line_number(20);
  const ReadFailure f = src.in.naming_failure(finding::kObservationFileCannotOpen, {{"name", "obs file.dat"}}, place);
  EXPECT_EQ(f.message, "Cannot open observation data file obs file.dat");
  EXPECT_EQ(f.code, "OB07");
  EXPECT_EQ(f.line, 7) << "the line naming the file, though the message quotes none";
  EXPECT_EQ(f.file, "case.vrn");
  EXPECT_EQ(f.path, "calib/case.vrn");
  EXPECT_EQ(shown(f.columns), shown(at(6, 17)));
  // Where no naming line is known, the fault lies in the control file as a whole.
  const ReadFailure whole = src.in.naming_failure(finding::kBlankingFileMissing, {{"blankfile", "b.jcz"}}, {});
  // An empty place gives neither a line nor columns, so code that shows a fault must allow for
  // both being absent. The file is still named.
  EXPECT_FALSE(whole.line.has_value());
  EXPECT_FALSE(whole.columns.has_value());
  EXPECT_EQ(whole.file, "case.vrn");
}

}  // namespace
}  // namespace vcost
