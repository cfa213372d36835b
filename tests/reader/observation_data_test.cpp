/*
 * Checks the reading of observation groups and observation data, whether the data stands in the
 * control file, in a plain data file or in an external file with standard deviations. ObsFixture
 * prepares counts, mode and arrays, then runs read_observation_data over a text and hands back its
 * failure message. Groups are read first, since observations cite them by name and are stored with
 * the group's number. The mode matters twice: it decides whether group targets are allowed and
 * whether the rows are kept or merely checked. Tests with data files add a temporary folder per
 * test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <random>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

// The store as the parameter data section leaves it for the observation
// sections: counts set, arrays declared with their fills.
struct ObsFixture {
  VornData d;
  LineReader in;

  // The mode defaults to estimation, where targets are refused and rows are not kept; tests that
  // look at stored rows pass pareto.
  ObsFixture(int nobsgp, int nobs, VornMode vornmode = VornMode::estimation) {
    d.nobsgp = nobsgp;
    d.nobs = nobs;
    d.vornmode = vornmode;
    d.nxrow = nobs;
    d.obgnme.allocate(nobsgp);
    d.covind.allocate(nobsgp);
    // The fill marks a group without a target. Real targets must be above zero, so it cannot be
    // taken for one, and tests compare with it to show that none was read.
    d.gtarg.allocate(nobsgp, -1.1E35);
    d.regulgroup.allocate(nobsgp, 0);
    d.covfile.allocate(nobsgp);
    d.aobs.allocate(nobs);
    d.oval.allocate(nobs);
    d.owght.allocate(nobs);
    d.nobgnm.allocate(nobs);
  }

  // Reads the two sections from `text`; the failure message, or "" on success.
  std::string read(const std::string& text) {
    ReadContext ctx{d, in};
    return testing_support::run_section(read_observation_data, ctx, text);
  }
};

// ---- observation groups ------------------------------------------------------

TEST(ObservationGroups, KeywordFileAndTargetEntries) {
  // With nobs at 0 no observation lines are needed after the header, so the test deals with groups
  // alone.
  ObsFixture t(7, 0);
  ASSERT_EQ(t.read("Group1 REGULGROUP\n"
                   "group2 cov.mat regulgroup\n"
                   "regulgroup group3\n"
                   "group4 cov.mat 5.0\n"
                   "group5 \"my cov.mat\"\n"
                   "AVeryLongGroupName\n"
                   "regul_a\n"
                   "* observation data\n"),
            "");
  const VornData& d = t.d;
  // Group names are stored in lower case, whatever the case in the file.
  EXPECT_EQ(d.obgnme.get(1), "group1");
  EXPECT_EQ(d.regulgroup.get(1), 1);
  EXPECT_EQ(d.covind.get(1), 0);

  EXPECT_EQ(d.obgnme.get(2), "group2");
  // The keyword works after a file name too, and both are recorded: the flag and the covariance
  // file.
  EXPECT_EQ(d.regulgroup.get(2), 1);
  EXPECT_EQ(d.covind.get(2), 1);
  EXPECT_EQ(d.covfile.get(2), "cov.mat");

  // At the start of a line the keyword has no blank before it: it is the name.
  EXPECT_EQ(d.obgnme.get(3), "regulgroup");
  EXPECT_EQ(d.regulgroup.get(3), 0);
  EXPECT_EQ(d.covfile.get(3), "group3");

  // A file name in second place: what follows it is ignored.
  EXPECT_EQ(d.covfile.get(4), "cov.mat");
  EXPECT_EQ(d.gtarg.get(4), -1.1E35);

  EXPECT_EQ(d.covfile.get(5), "my cov.mat");
  // Names are cut to 12 characters: "AVeryLongGroupName" becomes "averylonggro". The index holds
  // the cut name, so lookups have to use that form.
  EXPECT_EQ(d.obgnme.get(6), "averylonggro");
  // A name starting with "regul" does not set this flag; it marks the keyword alone. The target
  // checks still treat such a group as a regularisation group.
  EXPECT_EQ(d.regulgroup.get(7), 0);
  EXPECT_EQ(d.covind.get(7), 0);
  EXPECT_EQ(d.obsgp_index.find(d.obgnme, "averylonggro"), 6);
}

TEST(ObservationGroups, TargetsInRegularisationMode) {
  ObsFixture t(4, 0, VornMode::regularisation);
  // A target comes before the file name on a line. The groups regul_a and rg carry none and cause
  // no failure, because regularisation groups do not take part in the rule that targets are given
  // for all groups or for none.
  ASSERT_EQ(t.read("obsA 5.0 Cov.Mat\n"
                   "obsb 2.5\n"
                   "regul_a\n"
                   "rg Regulgroup\n"
                   "* observation data\n"),
            "");
  EXPECT_EQ(t.d.gtarg.get(1), 5.0);
  EXPECT_EQ(t.d.covfile.get(1), "Cov.Mat");  // file names keep their case
  EXPECT_EQ(t.d.covind.get(1), 1);
  EXPECT_EQ(t.d.gtarg.get(2), 2.5);
  EXPECT_EQ(t.d.covind.get(2), 0);
  EXPECT_EQ(t.d.gtarg.get(3), -1.1E35);
  EXPECT_EQ(t.d.regulgroup.get(4), 1);
}

TEST(ObservationGroups, KeywordAtTheEndOfTheFirstThousandCharacters) {
  // The keyword's closing blank must fall within the first 1000 characters.
  const std::string pad(1000 - 2 - 12, ' ');
  ObsFixture found(1, 0);
  ASSERT_EQ(found.read("g1" + pad + " regulgroup \n* observation data\n"), "");
  EXPECT_EQ(found.d.regulgroup.get(1), 1);

  // One more blank moves the keyword to 991 to 1000 and leaves no room for its closing blank, so
  // the word is read as a covariance file name instead.
  ObsFixture beyond(1, 0);
  ASSERT_EQ(beyond.read("g1" + pad + "  regulgroup\n* observation data\n"), "");
  EXPECT_EQ(beyond.d.regulgroup.get(1), 0);
  EXPECT_EQ(beyond.d.covfile.get(1), "regulgroup");
}

// Shares its name with a struct of another test file but has different fields; the unnamed
// namespace keeps the two types apart.
struct FailCase {
  const char* name;
  int nobsgp;
  int nobs;
  VornMode vornmode;
  std::string text;
  std::string message;
};

class ObservationFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(ObservationFailure, GivesItsMessage) {
  const FailCase& c = GetParam();
  ObsFixture t(c.nobsgp, c.nobs, c.vornmode);
  EXPECT_EQ(t.read(c.text), c.message);
}

// Regularisation groups are left out when targets are counted. In TargetsOnTwoOfThree g1 and g2
// have one and g3 does not, while regul1 is not counted; in TargetOnOnlyGroup leaving out regul1
// leaves a single group, where a target of its own is refused. A target of 0 fails like a negative
// one, and the message gives the name in lower case.
INSTANTIATE_TEST_SUITE_P(
    Groups, ObservationFailure,
    ::testing::Values(
        FailCase{"TargetOutsideRegularisationMode", 2, 0, VornMode::estimation, "g1 5.0\ng2 3\n",
                 "A group-specific target measurement objective function cannot be supplied to observation group "
                 "\"g1\" unless VORN is run in \"regularisation\" mode."},
        FailCase{"TargetOnGroupNamedRegul", 2, 0, VornMode::regularisation, "g1 5\nregulx 5.0\n",
                 "A group-specific target measurement objective function must not be supplied to a regularisation "
                 "group."},
        FailCase{"TargetOnKeywordGroup", 1, 0, VornMode::regularisation, "g1 5.0 regulgroup\n",
                 "A group-specific target measurement objective function must not be supplied to a regularisation "
                 "group."},
        FailCase{"ZeroTarget", 2, 0, VornMode::regularisation, "g1 5\nG2 0\n",
                 "Target measurement objective function for group \"g2\" has been supplied as zero or negative."},
        FailCase{"NegativeTarget", 1, 0, VornMode::regularisation, "g1 -2\n",
                 "Target measurement objective function for group \"g1\" has been supplied as zero or negative."},
        FailCase{"TargetsOnTwoOfThree", 4, 0, VornMode::regularisation, "g1 5\ng2 4\nregul1\ng3 cov.mat\n",
                 "A group-specific target measurement objective function must be supplied for all "
                 "non-regularisation observation groups or for none of them."},
        FailCase{"TargetOnOnlyGroup", 2, 0, VornMode::regularisation, "g1 5\nregul1\n",
                 "Individual target measurement objective functions can only be supplied if there is more than one "
                 "non-regularisation observation group."},
        FailCase{"LineOfQuotesOnly", 1, 0, VornMode::estimation, "\"\"\n", "Insufficient entries on line 1 of file case.vrn."},
        FailCase{"EndInsideGroups", 3, 0, VornMode::estimation, "g1\ng2\n", "Unexpected end encountered to file case.vrn."}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored group names are cut to 12 characters but cited ones are not cut that short. The 13-letter
// name is therefore unknown even though the group line spells it the same way, since
// "abcdefghijkl" is what was stored. A cited name is cut at 20, as the message ending in "t"
// shows. In ThreeEntries the comment line counts, which puts the short line at 5.
INSTANTIATE_TEST_SUITE_P(
    InlineData, ObservationFailure,
    ::testing::Values(
        FailCase{"NoHeader", 1, 1, VornMode::estimation, "g1\n* model command line\n",
                 "Cannot find \"observation data\" section in file case.vrn."},
        FailCase{"HeaderWithoutKnownWord", 1, 1, VornMode::estimation, "g1\n* Observations   \n",
                 "Unknown section in VORN control file: \"* observations\""},
        FailCase{"ThreeEntries", 1, 2, VornMode::estimation, "g1\n* observation data\n# note\no1 1 1 g1\no2 1 1\n",
                 "Insufficient entries on line 5 of file case.vrn."},
        FailCase{"BadValue", 1, 1, VornMode::estimation, "g1\n* observation data\no1 1..0 1 g1\n",
                 "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        FailCase{"BadWeight", 1, 1, VornMode::estimation, "g1\n* observation data\no1 1 w g1\n",
                 "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        FailCase{"UnknownGroup", 1, 1, VornMode::estimation, "g1\n* observation data\no1 1 1 G2\n",
                 "Unknown observation group \"g2\" at line 3 of file case.vrn."},
        FailCase{"GroupCitedWithThirteenCharacters", 1, 1, VornMode::estimation,
                 "abcdefghijklm\n* observation data\no1 1 1 abcdefghijklm\n",
                 "Unknown observation group \"abcdefghijklm\" at line 3 of file case.vrn."},
        FailCase{"GroupCitedBeyondTwentyCharacters", 1, 1, VornMode::estimation,
                 "g1\n* observation data\no1 1 1 abcdefghijklmnopqrstuvwxyz\n",
                 "Unknown observation group \"abcdefghijklmnopqrst\" at line 3 of file case.vrn."},
        FailCase{"FewerLinesThanNobs", 1, 3, VornMode::estimation, "g1\n* observation data\no1 1 1 g1\n",
                 "Unexpected end encountered to file case.vrn."},
        FailCase{"EmptyFileNameLine", 1, 1, VornMode::estimation, "g1\n* observation data file\n\"\"\n",
                 "Error reading line 3 of VORN control file case.vrn."}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are kept whole in Pareto mode, which looks them up by name later.
TEST(ObservationData, InlineLines) {
  ObsFixture t(2, 4, VornMode::pareto);
  ASSERT_EQ(t.read("g1\nG2\n"
                   "* observation data\n"
                   "Obs1 1.5 2 G2\n"
                   "a_very_long_observation_name_x 1e2 0 g1 extra\n"
                   "obs1 -3 -1 g1\n"
                   "o4,4.0,\t1.0,g2\n"
                   "* model command line\n"),
            "");
  const VornData& d = t.d;
  EXPECT_EQ(d.aobs.get(1), "obs1");
  EXPECT_EQ(d.oval.get(1), 1.5);
  EXPECT_EQ(d.owght.get(1), 2.0);
  // Holds the number of the group, counted from 1 in the order of the group lines; G2 is the
  // second.
  EXPECT_EQ(d.nobgnm.get(1), 2);
  // Observation names are cut to 20 characters and lower-cased, and the fifth entry on the line is
  // ignored.
  EXPECT_EQ(d.aobs.get(2), "a_very_long_observat");
  EXPECT_EQ(d.oval.get(2), 100.0);
  EXPECT_EQ(d.nobgnm.get(2), 1);
  // Duplicates are not rejected.
  EXPECT_EQ(d.aobs.get(3), "obs1");
  // A negative weight is accepted as it stands.
  EXPECT_EQ(d.owght.get(3), -1.0);
  EXPECT_EQ(d.nobgnm.get(4), 2);
  EXPECT_EQ(d.iobsexternal, 0);
  // Standard deviations get storage just for external files, so inline data leaves the array
  // undeclared.
  EXPECT_FALSE(d.obssd.allocated());
  // The control file goes on after the last observation.
  t.in.next_line();
  EXPECT_EQ(t.in.current_line, "* model command line");
  EXPECT_EQ(t.in.line_number(), 8);
}

// A group found once is found again by its name as written: either case,
// names of eight bytes and longer, and a name that differs from a found one
// only in its last byte or its length, which names no group.
TEST(ObservationData, GroupsFoundAgainAsWritten) {
  const std::string groups = "g1\nlong_grp\nlong_group12\nG2\n* observation data\n";
  const std::string lines = "o1 1 1 G1\no2 1 1 g1\no3 1 1 LONG_GRP\no4 1 1 long_grp\no5 1 1 long_group12\n"
                            "o6 1 1 Long_Group12\no7 1 1 g2\no8 1 1 G1\n";
  ObsFixture t(4, 8, VornMode::pareto);
  ASSERT_EQ(t.read(groups + lines + "* model command line\n"), "");
  const std::vector<int> expected = {1, 1, 2, 2, 3, 3, 4, 1};
  // The store counts from 1 and the vector from 0, hence the shift by one.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.d.nobgnm.get(i), expected[static_cast<std::size_t>(i - 1)]) << i;

  // These near misses come after eight good citations, so groups found earlier are there to be
  // confused with. "long_grx" differs from "long_grp" in its last byte, "long_gr" is one byte
  // shorter, and "long_group123" is one longer than the stored name.
  for (const std::string_view unknown : {"g3", "G", "long_grx", "long_gr", "LONG_GROUP1", "long_group123"}) {
    ObsFixture f(4, 9, VornMode::pareto);
    std::string group(unknown);
    // Messages quote the cited name in lower case. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : group) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(f.read(groups + lines + "o9 1 1 " + std::string(unknown) + "\n"),
              "Unknown observation group \"" + group + "\" at line 14 of file case.vrn.");
  }
}

TEST(ObservationData, DeclaredCountBeyondTheLinesPresent) {
  // Memory follows the lines read, not the count declared.
  ObsFixture t(1, 2000000000, VornMode::pareto);
  EXPECT_EQ(t.read("g1\n* observation data\no1 1 1 g1\no2 1 1 g1\n"),
            "Unexpected end encountered to file case.vrn.");
  EXPECT_EQ(t.d.aobs.stored(), 2u);
  EXPECT_EQ(t.d.oval.stored(), 2u);
}

// ---- observation data files -------------------------------------------------------

class ObservationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps runs at the same time apart, and the test's name keeps tests within
    // a run apart.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("vcost_obsfile_" + std::to_string(std::random_device{}()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name of a parameterised test contains a slash, which makes nested folders;
    // create_directory would fail without the parent.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // With the error code a failed removal does not throw, so it cannot fail a test whose checks
    // have passed.
    std::filesystem::remove_all(dir_, ec);
  }

  std::string write(const std::string& name, const std::string& content) {
    std::string path = (dir_ / name).string();
    // Binary mode keeps line ends as given on platforms that translate them. The stream is a
    // temporary, so it is closed and written out before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path dir_;
};

// Outside Pareto mode the rows are checked and none is kept, nor their groups
// unless a group names a covariance matrix; the checks are those of the
// other modes.
TEST(ObservationData, RowsKeptOnlyWhereALaterStepReadsThem) {
  const std::string lines = "g1\nG2 cov.mat\n* observation data\no1 1.5 2 G2\no2 1 1 g1\n* model command line\n";
  // One group with a covariance matrix is enough to keep the group number of both observations,
  // including o2 in g1, which names no matrix. Names, values and weights are still dropped.
  ObsFixture regularisation(2, 2, VornMode::regularisation);
  ASSERT_EQ(regularisation.read(lines), "");
  EXPECT_EQ(regularisation.d.aobs.stored(), 0U);
  EXPECT_EQ(regularisation.d.oval.stored(), 0U);
  EXPECT_EQ(regularisation.d.owght.stored(), 0U);
  EXPECT_EQ(regularisation.d.nobgnm.get(1), 2) << "group g2 names a covariance matrix";
  EXPECT_EQ(regularisation.d.nobgnm.get(2), 1);

  ObsFixture estimation(2, 2, VornMode::estimation);
  ASSERT_EQ(estimation.read("g1\ng2\n* observation data\no1 1.5 2 G2\no2 1 1 g1\n* model command line\n"), "");
  EXPECT_EQ(estimation.d.nobgnm.stored(), 0U);
  EXPECT_EQ(estimation.d.aobs.stored(), 0U);

  ObsFixture faulty(2, 2, VornMode::estimation);
  EXPECT_EQ(faulty.read("g1\ng2\n* observation data\no1 1.5 2 G2\no2 x 1 g1\n"),
            "Illegal entry on line 5 of file case.vrn. Check with VORNCHEK.");
}

// Where the rows are kept their values are read; elsewhere only checked.
// Either way the same values read and the same ones are illegal.
TEST(ObservationData, ValuesCheckedAlikeWhetherKeptOrNot) {
  // Exponents may be written with d or with a sign alone, as Fortran allows, so "-.5d-3" and
  // "1.5-3" are legal. "1e400" is accepted although it is beyond the range of a double, while
  // "1e10000" is not. A bad character is caught even after 16 digits and a point.
  const struct {
    std::string_view value;
    bool legal;
  } cases[] = {{"1.5", true},     {"-.5d-3", true},  {"1e400", true},           {"12345678901234567890", true},
               {"nan", true},     {"1.5-3", true},   {"1e10000", false},        {"1.2.3", false},
               {"0x10", false},   {"1e2e3", false},  {"1234567890123456.7x", false}};
  for (const auto& c : cases) {
    for (const VornMode mode : {VornMode::pareto, VornMode::estimation}) {
      ObsFixture t(2, 2, mode);
      const std::string text = "g1\ng2\n* observation data\no1 1 1 g1\no2 " + std::string(c.value) + " " +
                               std::string(c.value) + " g2\n* model command line\n";
      EXPECT_EQ(t.read(text), c.legal ? "" : "Illegal entry on line 5 of file case.vrn. Check with VORNCHEK.")
          << c.value << (mode == VornMode::pareto ? " (kept)" : " (checked)");
    }
  }
}

TEST_F(ObservationFile, PlainFileAfterVof) {
  // The comment before VOF and the blank line between observations are skipped, VOF may be in
  // capitals, and the fifth entry of the last line is ignored. The file name has a blank in it,
  // which is why the control file quotes the path.
  const std::string path = write("obs data.dat",
                                 "# observations\n"
                                 "VOF\n"
                                 "o1 1 2 g1\n"
                                 "\n"
                                 "O2 3 4 G1 99\n");
  ObsFixture t(1, 2, VornMode::pareto);
  ASSERT_EQ(t.read("g1\n* Observation Data File\n\"" + path + "\"\n* model command line\n"), "");
  EXPECT_EQ(t.d.iobsexternal, 0);
  EXPECT_EQ(t.d.aobs.get(2), "o2");
  EXPECT_EQ(t.d.owght.get(2), 4.0);
  EXPECT_FALSE(t.d.obssd.allocated());
  // Back in the control file, with its own line count.
  t.in.next_line();
  EXPECT_EQ(t.in.current_line, "* model command line");
  EXPECT_EQ(t.in.line_number(), 4);
}

TEST_F(ObservationFile, ExternalFileWithStandardDeviations) {
  // The five headers are matched in either case and a sixth column is allowed. A standard
  // deviation of 0 is legal; negative ones are refused.
  const std::string path = write("obs.csv",
                                 "ObsNme,ObsVal,Weight,ObGnme,Standard_Deviation,extra\n"
                                 "o1,1.0,1.0,g1,0.5\n"
                                 "o2,2.0,1.0,g1,0\n");
  ObsFixture t(1, 2, VornMode::pareto);
  ASSERT_EQ(t.read("g1\n* observation data external\n" + path + "\n"), "");
  // Set to 1 for external files alone; plain data files and inline data leave it at 0.
  EXPECT_EQ(t.d.iobsexternal, 1);
  EXPECT_TRUE(t.d.obssd.allocated());
  EXPECT_EQ(t.d.obssd.get(1), 0.5);
  EXPECT_EQ(t.d.obssd.get(2), 0.0);
  EXPECT_EQ(t.d.oval.get(2), 2.0);
}

struct FileCase {
  const char* name;
  const char* header;   // observation data header line
  std::string content;  // of the observation data file
  std::string message;  // "{obs}" stands for the file's path
};

// ObservationFile is already a Test, so the parameter interface is added by itself. TestWithParam
// would bring in a second Test base.
class ObservationFileFailure : public ObservationFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ObservationFileFailure, NamesTheObservationFile) {
  const FileCase& c = GetParam();
  const std::string path = write("obs.dat", c.content);
  ObsFixture t(1, 2);
  std::string want = c.message;
  // The path is known just at run time, so it is put into the message here. 5 is the length of
  // "{obs}", and a message without the mark stays as it is.
  if (auto p = want.find("{obs}"); p != std::string::npos) want.replace(p, 5, path);
  EXPECT_EQ(t.read(std::string("g1\n") + c.header + "\n" + path + "\n"), want);
}

// Defined ahead of the suite that uses it, so the string is built before the cases are joined to
// it.
const std::string kExternalHead = "obsnme obsval weight obgnme standard_deviation\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ObservationFileFailure,
    ::testing::Values(
        FileCase{"NoVof", "* observation data file", "vfo\no1 1 1 g1\n",
                 "First line of VORN observation data file must be \"vof\"."},
        FileCase{"CountsItsOwnLines", "* observation data file", "\n# c\nvof\no1 1 1 g1\no2 1 x g1\n",
                 "Illegal entry on line 5 of file {obs}. Check with VORNCHEK."},
        FileCase{"EndsEarly", "* observation data file", "vof\no1 1 1 g1\n",
                 "Unexpected end encountered to file {obs}."},
        FileCase{"EmptyFile", "* observation data file", "", "Unexpected end encountered to file {obs}."},
        FileCase{"UnknownGroup", "* observation data file", "vof\no1 1 1 g2\n",
                 "Unknown observation group \"g2\" at line 2 of file {obs}."},
        FileCase{"HeadersOutOfOrder", "* observation data external",
                 "obsnme obsval obgnme weight standard_deviation\n",
                 "First line of file {obs} must contain OBSNME OBSVAL WEIGHT OGBNME STANDARD_DEVIATION headers in "
                 "that order."},
        FileCase{"FourHeaders", "* observation external", "obsnme obsval weight obgnme\n",
                 "First line of file {obs} must contain OBSNME OBSVAL WEIGHT OGBNME STANDARD_DEVIATION headers in "
                 "that order."},
        FileCase{"NoDeviation", "* observation data external", kExternalHead + "o1 1 1 g1\n",
                 "Cannot read observation standard deviation from line 2 of file {obs}."},
        FileCase{"UnreadableDeviation", "* observation data external", kExternalHead + "o1 1 1 g1 sd\n",
                 "Cannot read observation standard deviation from line 2 of file {obs}."},
        FileCase{"NegativeDeviation", "* observation data external", kExternalHead + "o1 1 1 g1 0.1\no2 1 1 g1 -1e-3\n",
                 "Negative observation standard deviation supplied at line 3 of file {obs}."},
        // "external" wins over "file": the file must carry the five headers.
        FileCase{"ExternalFileHeader", "* observation data file external", "vof\no1 1 1 g1\n",
                 "First line of file {obs} must contain OBSNME OBSVAL WEIGHT OGBNME STANDARD_DEVIATION headers in "
                 "that order."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObservationFile, MissingFileOrDirectoryCannotBeOpened) {
  ObsFixture missing(1, 1);
  // The name is taken without the blanks around it and without the comment, as the message shows.
  EXPECT_EQ(missing.read("g1\n* observation data file\n  nowhere.dat  # gone\n"),
            "Cannot open observation data file nowhere.dat");
  ObsFixture directory(1, 1);
  // A folder must be refused at opening. On some systems opening one for reading succeeds and just
  // the later read fails, which would give a different message.
  EXPECT_EQ(directory.read("g1\n* observation data file\n" + dir_.string() + "\n"),
            "Cannot open observation data file " + dir_.string());
}

}  // namespace
}  // namespace vcost
