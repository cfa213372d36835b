// The RSI section.
#include <gtest/gtest.h>

#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// Header, eight value lines, four file-name lines.
const std::vector<std::string> kSection = {
    "* rsi",   "123", "50 0 2 0.5 1", "10 10 10 0 0 1.0", "20 5 1", "0", "1 0.5 3", "0", "0",
    "par.jcb", "obs.jcb", "sec.jcb", "sup.jcb"};

// Each change pairs an index into kSection with the line that replaces it. Index 0 is the header,
// so index i is line i + 1 in messages when the section comes first. The closing header gives the
// reader something to stop on, which tests can see in current_line.
std::string text_with(const LineChanges& changes = {}) {
  return lines_with(kSection, changes) + "* parameter groups\n";
}

// Changes enough lines to move many settings off the values in kSection, so a stored value must
// have come from its own entry. NUMREALLAM is given as 80 and comes back as 50, since it may not
// exceed the 50 realisations. USESUPINT is 4, which makes the supplementary file required, so
// index 12 must name a file from temp_file. READ_OBS_ENSEMBLE is -1 because NMDA above 0 demands
// it, and the observation file name is then replaced by "nul".
TEST(RsiSection, StoresTheSettings) {
  VornData d;
  auto out = read_optional_text(d, text_with({{1, "77"}, {2, "50 1 2 0.5 -1 3"}, {4, "80 5 2"},
                                              {5, "2 0.3 0.01"}, {8, "4 4 1 2.5 0.5 3"},
                                              {12, temp_file("sup.jcb")}}));
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* parameter groups");
  EXPECT_EQ(d.randomseed, 77);
  EXPECT_EQ(d.nreal, 50);
  EXPECT_EQ(d.include_base, 1);
  EXPECT_EQ(d.read_obs_ensemble, -1);
  EXPECT_EQ(d.nmda, 3);
  EXPECT_EQ(d.reject_threshold, 1.0);
  EXPECT_EQ(d.numreallam, 50);  // lowered to NREAL
  EXPECT_EQ(d.reallamselect, 2);
  EXPECT_EQ(d.regdiverse, 2);
  EXPECT_EQ(d.minregwtfac, 0.01);
  EXPECT_EQ(d.usesupint, 4);
  EXPECT_EQ(d.maxsupitn, 4);
  EXPECT_EQ(d.temp_reject_threshold, 3.0);
  EXPECT_EQ(d.parensfile, "par.jcb");
  EXPECT_EQ(d.obsensfile, "nul");  // observation realisations are not read
}

// The base section has READ_OBS_ENSEMBLE at 1, so here the name is kept. Quotes allow a blank in
// it, its letter case is preserved, and the extension check accepts capitals. Leaving NMDA off the
// line stores 0.
TEST(RsiSection, ObservationFileIsTakenWhenRealisationsAreRead) {
  VornData d;
  ASSERT_EQ(read_optional_text(d, text_with({{10, "'obs ens.JCB'"}})).error, "");
  EXPECT_EQ(d.obsensfile, "obs ens.JCB");
  EXPECT_EQ(d.nmda, 0);
}

// These two files are wanted only when their feature is on, so each half first switches it on
// through index 7 or index 8. In "2 1 3 2 5 7" the third entry is the number of iterations that
// follow, 2, 5 and 7. The two halves use separate data because both features cannot be on
// together.
TEST(RsiSection, SecondaryAndSupplementaryFilesMustExist) {
  const std::string sec = temp_file("rsi sec.jcb");
  VornData d;
  auto out = read_optional_text(d, text_with({{7, "2 1 3 2 5 7"}, {11, "\"" + sec + "\""}}));
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(d.nrealsec, 2);
  EXPECT_EQ(d.numseciter, 3);
  // This array is indexed from 0, so element 2 is the third iteration listed.
  EXPECT_EQ(d.seciter[2], 7);
  EXPECT_EQ(d.parensecfile, sec);

  const std::string sup = temp_file("rsisup.jcb");
  VornData e;
  ASSERT_EQ(read_optional_text(e, text_with({{8, "2 3 0 1 1 1"}, {12, sup}})).error, "");
  EXPECT_EQ(e.parensupfile, sup);
}

TEST(RsiSection, SeedMustAgreeWithAnEarlierRandomisedJacobianSection) {
  const std::string rj = "* randomised jacobian\n1 123\n1 0 1 0 1\n0.5\n0 0 0\n";
  VornData d;
  EXPECT_EQ(read_optional_text(d, rj + text_with({{1, "124"}})).error,
            "If a value is supplied twice for RANDOMSEED the two values must agree. This is violated at line 7 "
            "of file case.vrn.");
  VornData e;
  EXPECT_EQ(read_optional_text(e, rj + text_with({{1, "123"}})).error, "");
}

// Only the value 1 conflicts with the mode; 2 passes, with the third entry that it requires.
TEST(RsiSection, RegularisationModeRefusesRegdiverseOne) {
  VornData d;
  d.vornmode = VornMode::regularisation;
  EXPECT_EQ(read_optional_text(d, text_with({{5, "1 0.5"}})).error,
            "If VORNMODE is set to \"regularisation\" then REGDIVERSE must be set to 0 or 2.");
  VornData e;
  e.vornmode = VornMode::regularisation;
  EXPECT_EQ(read_optional_text(e, text_with({{5, "2 0.5 0.1"}})).error, "");
}

// One refusal, made by replacing a single line of the valid section. The unnamed namespace keeps
// this type apart from the one of the same name in the SVD-assist tests.
struct MessageCase {
  const char* name;
  // Index into kSection, which is one less than the line number in the message.
  std::size_t index;
  std::string line;
  std::string error;
};

class RsiMessages : public ::testing::TestWithParam<MessageCase> {};

// Only one line differs from a section that is otherwise accepted, so the message returned can
// only come from that line. Keep kSection valid, or many of these cases would report some other
// fault first.
TEST_P(RsiMessages, FailWithTheirMessage) {
  VornData d;
  EXPECT_EQ(read_optional_text(d, text_with({{GetParam().index, GetParam().line}})).error, GetParam().error);
}

// Builds the message for a file-name line that holds a header instead, which is recognised by its
// leading asterisk.
std::string expected_name(const std::string& what, int line) {
  return "The name of a " + what + " is expected on line " + std::to_string(line) + " of file case.vrn.";
}

// Builds the message for a file name without the required extension; it quotes the variable name
// and not the file name given.
std::string extension(const std::string& name, int line) {
  return "The " + name + " filename on line " + std::to_string(line) +
         " of file case.vrn must have an extension of \".jcb\".";
}

// Cases follow the section from top to bottom, and in each the named entry is the bad one while
// those before it are valid. "SeciterShort" announces three iterations but lists two. The header
// cases at indexes 11 and 12 fail although secondary and supplementary realisations are off, so
// those lines must be present even when their files are not used. "ParensTooShort" gives a name
// shorter than the extension itself, which must be refused and not read out of bounds. The last
// argument turns the name field into the test's name, so names must be unique and contain no
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RsiMessages,
    ::testing::Values(
        MessageCase{"SeedUnreadable", 1, "abc", "Illegal entry on line 2 of file case.vrn."},
        MessageCase{"LineTwoShort", 2, "50 0 2 0.5", "Insufficient entries on line 3 of file case.vrn."},
        MessageCase{"IncludeBase", 2, "50 -1 2 0.5 1", at(3, "INCLUDE_BASE must be 0 or 1")},
        MessageCase{"LoseIfNoImp", 2, "50 0 -2 0.5 1", at(3, "LOSE_IF_NO_IMP must not be negative")},
        MessageCase{"Quantile", 2, "50 0 2 1.0 1",
                    at(3, "LOSE_PHI_QUANTILE must be greater than zero and less than one")},
        MessageCase{"ReadObs", 2, "50 0 2 0.5 2", at(3, "READ_OBS_ENSEMBLE must be -1, 0 or 1")},
        MessageCase{"Nmda", 2, "50 0 2 0.5 0 3", "If NMDA is greater than 0, READ_OBS_ENSEMBLE must be set to -1."},
        MessageCase{"Relparmax", 3, "0 10 10 0 0 1", at(4, "RSI_RELPARMAX must be greater than zero")},
        MessageCase{"Facparmax", 3, "10 1 10 0 0 1", at(4, "RSI_FACPARMAX must be greater than one")},
        MessageCase{"Supparmax", 3, "10 10 0 0 0 1", at(4, "SUPPARMAX must be greater than zero")},
        MessageCase{"Iboundopt", 3, "10 10 10 -1 0 1", at(4, "IBOUNDOPT must be 0, 1, 2 or 3")},
        MessageCase{"RejectUpdate", 3, "10 10 10 0 2 1", at(4, "REJECT_UPDATE must be 0 or 1")},
        MessageCase{"RejectThreshold", 3, "10 10 10 0 0 0.9", at(4, "REJECT_THRESHOLD must be 1.0 or greater")},
        MessageCase{"Numreallam", 4, "0 5 1", at(5, "NUMREALLAM must be greater than 0")},
        MessageCase{"Numlamtest", 4, "20 0 1", at(5, "NUMLAMTEST must greater than 0")},
        MessageCase{"Reallamselect", 4, "20 5 3", at(5, "REALLAMSELECT must be 1 or 2")},
        MessageCase{"Regdiverse", 5, "3", at(6, "REGDIVERSE must be 0, 1 or 2")},
        MessageCase{"RegdiverseTwoShort", 5, "2 0.5", "Insufficient entries on line 6 of file case.vrn."},
        MessageCase{"Regdivfrac", 5, "1 1.0", at(6, "REGDIVFRAC must be greater than 0 and less than 1")},
        MessageCase{"Minregwtfac", 5, "2 0.5 0", at(6, "MINREGWTFAC must be greater than 0")},
        MessageCase{"Phiredtype", 6, "4 0.5 3", at(7, "PHIREDTYPE must be 1, 2 or 3")},
        MessageCase{"Relphired", 6, "1 1.0 3", at(7, "RELPHIRED must be greater than 0 and less than 1")},
        MessageCase{"Nphired", 6, "1 0.5 0", at(7, "NPHIRED must be 1 or greater")},
        MessageCase{"Nrealsec", 7, "-1", at(8, "NREALSEC must be 0 or greater")},
        MessageCase{"Asymsec", 7, "2 2 1 1", at(8, "ASYMSEC must be -1, 0 or 1")},
        MessageCase{"NumseciterZero", 7, "2 0 0",
                    at(8, "If NREALSEC is greater than 0 then NUMSECITER must be greater than 0")},
        MessageCase{"Numseciter21", 7, "2 0 21", at(8, "NUMSECITER must be 20 or less")},
        MessageCase{"SeciterShort", 7, "2 0 3 2 5", "Insufficient entries on line 8 of file case.vrn."},
        MessageCase{"SeciterZero", 7, "2 0 2 0 5",
                    at(8, "Iteration number for use of secondary realizations must be greater than zero")},
        MessageCase{"SeciterRepeated", 7, "2 0 3 2 5 2",
                    at(8, "Iteration number for secondary iterations is repeated")},
        MessageCase{"UsesupintOne", 8, "1", at(9, " USESUPINT must be 0 or greater than 1")},
        MessageCase{"UsesupintShort", 8, "4 4 0 1 1", "Insufficient entries on line 9 of file case.vrn."},
        MessageCase{"Maxsupitn", 8, "4 3 0 1 1 1",
                    at(9, "If USESUPINT is greater than 0, then MAXSUPITN must be equal to or greater than USESUPINT")},
        MessageCase{"Supreplace", 8, "4 4 2 1 1 1", at(9, "SUPREPLACE must be 0 or 1")},
        MessageCase{"Supthreshval", 8, "4 4 0 0 1 1", at(9, "SUPTHRESHVAL must be greater than 0.0")},
        MessageCase{"Supfrac", 8, "4 4 0 1 0 1", at(9, "SUPTHRESVAL must be greater than 0.0")},
        MessageCase{"TempReject", 8, "4 4 0 1 1 0", at(9, "TEMP_REJECT_THRESHOLD must be greater than 0.0")},
        MessageCase{"ParensHeader", 9, "* parameter groups", expected_name("parameter realization file", 10)},
        MessageCase{"ObsensHeaderUnused", 10, "* lsqr", expected_name("observation realization file", 11)},
        MessageCase{"SecHeaderUnused", 11, "*", expected_name("secondary parameter realization file", 12)},
        MessageCase{"SupHeaderUnused", 12, "* x", expected_name("supplementary realization file", 13)},
        MessageCase{"ParensExtension", 9, "par.jco", extension("PARENSFILE", 10)},
        MessageCase{"ParensTooShort", 9, "jcb", extension("PARENSFILE", 10)},
        MessageCase{"ObsensExtension", 10, "obs", extension("OBSENSFILE", 11)}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one file name through its successive checks. The extension is tested first, then the
// name is compared with the parameter ensemble file ignoring case, so "PAR.JCB" clashes with
// "par.jcb", and lastly the file is looked for. Each part switches the feature on, because these
// checks are not made for an unused name. The two messages for a file not found differ: one puts
// the name in quotes and the other does not.
TEST(RsiSection, SecondaryFileChecks) {
  VornData d;
  EXPECT_EQ(read_optional_text(d, text_with({{7, "2 0 1 1"}, {11, "sec.jco"}})).error,
            extension("PARENSECFILE", 12));
  VornData e;
  EXPECT_EQ(read_optional_text(e, text_with({{7, "2 0 1 1"}, {11, "PAR.JCB"}})).error,
            "The name of the secondary parameter ensemble file must not be the same as that of the parameter "
            "ensemble file.");
  VornData f;
  EXPECT_EQ(read_optional_text(f, text_with({{7, "2 0 1 1"}, {11, "'no such.jcb'"}})).error,
            "Cannot find secondary parameter ensemble file \"no such.jcb\".");
  VornData g;
  EXPECT_EQ(read_optional_text(g, text_with({{8, "2 3 0 1 1 1"}, {12, "missing.jcb"}})).error,
            "Cannot find supplementary parameter ensemble file missing.jcb.");
}

// Each of the two lines is valid alone, as other tests here show; only having both NREALSEC and
// USESUPINT above zero is refused.
TEST(RsiSection, SecondaryAndSupplementaryExcludeEachOther) {
  VornData d;
  EXPECT_EQ(read_optional_text(d, text_with({{7, "2 0 1 1"}, {8, "4 4 0 1 1 1"}})).error,
            "VEV_UD does not permit the use of secondary realizations and supplementary realizations at the same "
            "time.");
}

}  // namespace
}  // namespace vcost
