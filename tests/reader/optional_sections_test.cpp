// The dispatch of the optional sections, and the SVD and LSQR sections.
#include <gtest/gtest.h>

#include "reader/optional_sections.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// Ends most of the texts here. The dispatch stops at the first header it does not know as an
// optional section, and this is the one that normally follows.
const std::string kGroups = "* parameter groups\n";
// A complete section with SVDMODE 1. Together with kLsqrOn, which also has its mode at 1, it makes
// the forbidden pair in either order.
const std::string kSvdOn = "* singular value decomposition\n1\n100 5e-7\n0\n";
const std::string kLsqrOn = "* lsqr\n1\n1e-4 1e-4 1000 50\n0\n";

TEST(OptionalDispatch, WithoutOptionalSectionsTheGroupsHeaderStays) {
  VornData d;
  auto out = read_optional_text(d, kGroups);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* parameter groups");
  EXPECT_EQ(out.line, 1);
}

TEST(OptionalDispatch, HeadersInCapitalsAndAnyOrderAreRead) {
  VornData d;
  auto out = read_optional_text(d,
                                "* LSQR\n0\n1e-4 2e-4 1000 50\n1\n"
                                "# a comment between sections\n"
                                "* Singular Value Decomposition\n2\n100 5e-7\n0\n" +
                                    kGroups);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* parameter groups");
  // The comment line is passed over but counted: four LSQR lines, the comment, four SVD lines and
  // the groups header make 10.
  EXPECT_EQ(out.line, 10);
  // Mode 0 keeps LSQR from clashing with SVDMODE 2, and the other LSQR values are stored all the
  // same.
  EXPECT_EQ(d.lsqrmode, 0);
  EXPECT_EQ(d.lsqr_btol, 2e-4);
  EXPECT_EQ(d.lsqr_itnlim, 50);
  EXPECT_EQ(d.lsqrwrite, 1);
  EXPECT_EQ(d.svdmode, 2);
  EXPECT_EQ(d.maxsing, 100);
}

TEST(OptionalDispatch, ARepeatedSectionReplacesTheEarlierValues) {
  VornData d;
  auto out = read_optional_text(d,
                                "* lsqr\n1\n1e-4 1e-4 1000 50 alt_regwt 1e-3 1e-3 500 20 4\n1\n"
                                "* lsqr\n1\n2e-4 1e-4 1000 60\n0\n" +
                                    kGroups);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(d.lsqr_atol, 2e-4);
  EXPECT_EQ(d.lsqr_itnlim, 60);
  EXPECT_EQ(d.lsqrwrite, 0);
  EXPECT_EQ(d.rsqr_itnlim, -999);  // the second section gave no alternative settings
  // This 4 is from the first section. A section without alt_regwt puts rsqr_itnlim back to -999
  // but leaves rsqr_stopiter as it was, so a repeat is not a full reset.
  EXPECT_EQ(d.rsqr_stopiter, 4);
}

TEST(OptionalDispatch, AutomaticUserInterventionIsRefused) {
  VornData d;
  auto out = read_optional_text(d, "* Automatic User Intervention\n1\n" + kGroups);
  EXPECT_EQ(out.error,
            "VORN_MX does not allow an \"automatic user intervention\" section in the VORN control file.");
}

TEST(OptionalDispatch, ASectionOneLineShortTakesTheNextHeaderAsItsLastLine) {
  VornData d;
  auto out = read_optional_text(d, "* lsqr\n1\n1e-4 1e-4 1000 50\n" + kGroups);
  EXPECT_EQ(out.error, "Illegal entry on line 4 of file case.vrn. Check with VORNCHEK.");
}

// The SVD assist section ends the dispatch. The lsqr header after its three lines becomes the
// current line but is not acted on, so lsqrmode stays 0 although the text asks for 1.
TEST(OptionalDispatch, ASectionAfterTheSvdAssistSectionIsNotRead) {
  VornData d;
  auto out = read_optional_text(d, "* svd assist\nbase.vrn\nbase.jco\n1\n* lsqr\n1\n");
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.current_line, "* lsqr");
  EXPECT_EQ(d.svda, 1);
  EXPECT_EQ(d.lsqrmode, 0);
}

struct HeaderCase {
  const char* line;
  bool rsi;
};

class RsiHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RsiHeader, NeedsBlankColumnsSixAndSeven) { EXPECT_EQ(is_rsi_header(GetParam().line), GetParam().rsi); }

// Columns count from 1, and a line that ends early counts as blank there, so "* rsi" passes. In "*
// rsi x" the x sits in column 7 and the line fails, while in "* rsi  settings" the text starts at
// column 8. A tab in column 6 is not a blank.
INSTANTIATE_TEST_SUITE_P(Lines, RsiHeader,
                         ::testing::Values(HeaderCase{"* rsi", true}, HeaderCase{"* rsi ", true},
                                           HeaderCase{"* rsi  settings", true}, HeaderCase{"* rsi   x", true},
                                           HeaderCase{"* rsix", false}, HeaderCase{"* rsi x", false},
                                           HeaderCase{"* rsi\tx", false}, HeaderCase{"* rs", false}));

TEST(OptionalDispatch, NearMissHeadersAreLeftForTheGroupsTest) {
  for (const char* header : {"* rsi settings", "* svd assist extra", "* lsq"}) {
    VornData d;
    auto out = read_optional_text(d, std::string(header) + "\n1\n");
    EXPECT_EQ(out.error, "") << header;
    EXPECT_EQ(out.current_line, header);
    EXPECT_EQ(out.line, 1);
  }
}

// The name also becomes the test's name in the table below, so it must be unique and made of
// letters and digits.
struct MessageCase {
  const char* name;
  std::string text;
  std::string error;
};

// Lets gtest print a case by its name when it reports a failure, instead of dumping the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) { return os << c.name; }

class SvdLsqrMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SvdLsqrMessages, FailWithTheirMessage) {
  VornData d;
  // The groups header follows each text, so a complete section that is wrongly accepted ends with
  // an empty error and fails the comparison.
  auto out = read_optional_text(d, GetParam().text + kGroups);
  EXPECT_EQ(out.error, GetParam().error);
}

// One message serves both orders, since whichever section comes second finds the other already
// active.
const std::string kBoth = "LSQR must not be activated if singular value decomposition is also activated.";
// Shared by the cases where the entries after the keyword are absent, too few or unreadable.
const std::string kAlt =
    "Error reading alternative LSQR settings following \"alt_regwt\" keyword on line 3 of file case.vrn.";

// Messages are compared exactly, down to the missing "Check with VORNCHEK." for an unreadable
// SVDMODE. The full third LSQR line has ten entries: four settings, the keyword and five
// alternatives, so AltNine is one short. AltItnlimZero has an unreadable last entry as well, which
// shows that the iteration limit is checked before that entry is read. KeywordAlone shows that the
// keyword is known in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvdLsqrMessages,
    ::testing::Values(
        MessageCase{"SvdModeUnreadable", "* singular value decomposition\nx\n100 5e-7\n0\n",
                    "Illegal entry on line 2 of file case.vrn."},
        MessageCase{"SvdModeThree", "* singular value decomposition\n3\n100 5e-7\n0\n",
                    "SVDMODE must be \"0\", \"1\" or \"2\" at line 2 of file case.vrn."},
        MessageCase{"SvdModeNegative", "* singular value decomposition\n-1\n100 5e-7\n0\n",
                    "SVDMODE must be \"0\", \"1\" or \"2\" at line 2 of file case.vrn."},
        MessageCase{"SvdAfterLsqr", kLsqrOn + kSvdOn, kBoth},
        MessageCase{"LsqrAfterSvd", kSvdOn + kLsqrOn, kBoth},
        MessageCase{"SvdLineTwoShort", "* singular value decomposition\n1\n100\n0\n",
                    "Insufficient entries on line 3 of file case.vrn."},
        MessageCase{"MaxsingZero", "* singular value decomposition\n1\n0 5e-7\n0\n",
                    "Illegal entry on line 3 of file case.vrn. Check with VORNCHEK."},
        MessageCase{"EigthreshOne", "* singular value decomposition\n1\n100 1.0\n0\n",
                    "EIGTHRESH must be (significantly) less than 1 at line 3 of file case.vrn."},
        MessageCase{"EigwriteUnreadable", "* singular value decomposition\n1\n100 0.5\nyes\n",
                    "Illegal entry on line 4 of file case.vrn. Check with VORNCHEK."},
        MessageCase{"LsqrModeTwo", "* lsqr\n2\n1e-4 1e-4 1000 50\n0\n",
                    "LSQRMODE must be \"0\" or \"1\" at line 2 of file case.vrn."},
        MessageCase{"LsqrModeUnreadable", "* lsqr\non\n1e-4 1e-4 1000 50\n0\n",
                    "Illegal entry on line 2 of file case.vrn. Check with VORNCHEK."},
        MessageCase{"LsqrLineTwoShort", "* lsqr\n1\n1e-4 1e-4 1000\n0\n",
                    "Insufficient entries on line 3 of file case.vrn."},
        MessageCase{"ItnlimZero", "* lsqr\n1\n1e-4 1e-4 1000 0\n0\n",
                    "LSQR_ITNLIM must be positive at line 3 of file case.vrn."},
        MessageCase{"FifthEntryWrong", "* lsqr\n1\n1e-4 1e-4 1000 50 alt\n0\n",
                    "The fifth entry on line 3 of file case.vrn must be \"alt_regwt\" or nothing."},
        MessageCase{"KeywordAlone", "* lsqr\n1\n1e-4 1e-4 1000 50 ALT_REGWT\n0\n", kAlt},
        MessageCase{"AltNine", "* lsqr\n1\n1e-4 1e-4 1000 50 alt_regwt 1 1 1 5\n0\n", kAlt},
        MessageCase{"AltUnreadable", "* lsqr\n1\n1e-4 1e-4 1000 50 alt_regwt 1 x 1 5 2\n0\n", kAlt},
        MessageCase{"AltItnlimZero", "* lsqr\n1\n1e-4 1e-4 1000 50 alt_regwt 1 1 1 0 x\n0\n",
                    "Alternative LSQR_ITNLIM must be positive at line 3 of file case.vrn."},
        MessageCase{"StopiterUnreadable", "* lsqr\n1\n1e-4 1e-4 1000 50 alt_regwt 1 1 1 5 x\n0\n", kAlt}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes values at the edge of what is allowed: MAXSING 1 and EIGTHRESH 0.99, where 0 and 1.0 are
// refused. A comma separates entries as a blank does. SVDMODE 0 leaves the way free for the active
// LSQR section after it.
TEST(SvdSection, StoresItsValues) {
  VornData d;
  auto out = read_optional_text(d, "* singular value decomposition\n0\n1,0.99\n5\n" + kLsqrOn + kGroups);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(d.svdmode, 0);
  EXPECT_EQ(d.maxsing, 1);
  EXPECT_EQ(d.eigthresh, 0.99);
  EXPECT_EQ(d.eigwrite, 1);
  EXPECT_EQ(d.lsqrmode, 1);

  VornData e;
  read_optional_text(e, "* singular value decomposition\n1\n10 1e-6\n-3\n" + kGroups);
  // EIGWRITE is reduced to a flag: the 5 above is stored as 1, and -3 here as 0.
  EXPECT_EQ(e.eigwrite, 0);
}

// Negative tolerances are raised to 0 one by one, so -1 for rsqr_atol becomes 0 while 2e-3 and 3e3
// beside it are kept. The keyword is matched in mixed case, words after the tenth entry are
// ignored, and the 7 on the last line is stored as 1.
TEST(LsqrSection, NegativeTolerancesBecomeZeroAndAlternativesAreStored) {
  VornData d;
  auto out = read_optional_text(
      d, "* lsqr\n1\n-1e-4 -1 -5 50 Alt_RegWt -1 2e-3 3e3 20 4 extra words\n7\n" + kGroups);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(d.lsqr_atol, 0.0);
  EXPECT_EQ(d.lsqr_btol, 0.0);
  EXPECT_EQ(d.lsqr_conlim, 0.0);
  EXPECT_EQ(d.rsqr_atol, 0.0);
  EXPECT_EQ(d.rsqr_btol, 2e-3);
  EXPECT_EQ(d.rsqr_conlim, 3e3);
  EXPECT_EQ(d.rsqr_itnlim, 20);
  EXPECT_EQ(d.rsqr_stopiter, 4);
  EXPECT_EQ(d.lsqrwrite, 1);
}

}  // namespace
}  // namespace vcost
