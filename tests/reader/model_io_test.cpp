/*
 * Checks how read_model_io fills the command lines and the template, input, instruction and output
 * file names from the control file. ModelFixture sets the counts and sizes the arrays that the
 * section reader relies on, then runs it over a text and returns the failure message, or an empty
 * string on success. The counts decide how many lines are taken, so the failure table varies
 * counts and text together. The fixture's reader outlives the call, which lets a test see where
 * reading stopped.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader_test_support.h"

namespace vcost {
namespace {

struct ModelFixture {
  VornData d;
  LineReader in;

  // Stands in for the earlier sections: counts and array sizes must be in place before read is
  // called. Template and input names are paired by ntplfle, instruction and output names by
  // ninsfle.
  ModelFixture(int numcom, int ntplfle, int ninsfle) {
    d.numcom = numcom;
    d.ntplfle = ntplfle;
    d.ninsfle = ninsfle;
    d.comlin.allocate(numcom);
    d.tempfle.allocate(ntplfle);
    d.infle.allocate(ntplfle);
    d.insfle.allocate(ninsfle);
    d.outfle.allocate(ninsfle);
  }

  std::string read(const std::string& text) {
    ReadContext ctx{d, in};
    return testing_support::run_section(read_model_io, ctx, text);
  }
};

TEST(ModelIo, SeparateSections) {
  // 4 + 246 gives 250 characters, past the 200 that are kept of a command; the stored text is "run
  // " and 196 x's.
  const std::string long_command = "run " + std::string(246, 'x');
  ModelFixture t(2, 2, 1);
  ASSERT_EQ(t.read("* observation data\n"  // passed over by the header search
                   "* Model Command Line\n"
                   "  Model.EXE  -In  A.DAT   # run it\n" +
                   long_command +
                   "\n"
                   "* model input\n"
                   "\"model in.tpl\" \"model in.dat\"\n"
                   "A.TPL,a.dat extra\n"
                   "* model output   # the output files\n"
                   "Model.INS\tmodel.out\n"
                   "* prior information\n"),
            "");
  const VornData& d = t.d;
  // A command is kept as one text with its case and inner blanks; just the blanks in front and the
  // trailing comment go.
  EXPECT_EQ(d.comlin.get(1), "Model.EXE  -In  A.DAT");
  EXPECT_EQ(d.comlin.get(2), long_command.substr(0, 200));
  EXPECT_EQ(d.tempfle.get(1), "model in.tpl");
  EXPECT_EQ(d.infle.get(1), "model in.dat");
  // A comma separates names as a blank or a tab does, and a third entry on the line is ignored.
  // Quotes are what let a name hold blanks.
  EXPECT_EQ(d.tempfle.get(2), "A.TPL");
  EXPECT_EQ(d.infle.get(2), "a.dat");
  EXPECT_EQ(d.insfle.get(1), "Model.INS");
  EXPECT_EQ(d.outfle.get(1), "model.out");
  // The section reader stops right after the last output file line, so the next read must give the
  // following header. Reading one line too many would hide that header from the next section.
  t.in.next_line();
  EXPECT_EQ(t.in.current_line, "* prior information");
}

TEST(ModelIo, CombinedSection) {
  // Under the combined header no second header divides the two kinds of line; the counts do. One
  // template line is taken first, then two instruction lines.
  ModelFixture t(1, 1, 2);
  ASSERT_EQ(t.read("* model command line\nmodel\n"
                   "* MODEL INPUT/OUTPUT\n"
                   "a.tpl a.dat\n"
                   "a.ins a.out\n"
                   "b.ins b.out\n"),
            "");
  EXPECT_EQ(t.d.tempfle.get(1), "a.tpl");
  EXPECT_EQ(t.d.insfle.get(1), "a.ins");
  EXPECT_EQ(t.d.outfle.get(2), "b.out");
}

struct FailCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters, digits
  // or underscores.
  const char* name;
  int numcom, ntplfle, ninsfle;
  std::string text;
  std::string message;
};

class ModelIoFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(ModelIoFailure, GivesItsMessage) {
  const FailCase& c = GetParam();
  ModelFixture t(c.numcom, c.ntplfle, c.ninsfle);
  EXPECT_EQ(t.read(c.text), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ModelIoFailure,
    ::testing::Values(
        FailCase{"NoCommandHeader", 1, 1, 1, "* model input\n",
                 "Cannot find \"model command line\" section header in VORN control file case.vrn."},
        FailCase{"TooFewCommands", 2, 1, 1, "* model command line\nmodel\n\n* model input\na b\n",
                 "Illegal entry on line 4 of file case.vrn. Check with VORNCHEK."},
        FailCase{"NoInputHeader", 1, 1, 1, "* model command line\nmodel\n* prior information\n",
                 "Cannot find \"* model input(/output)\" section in file case.vrn."},
        FailCase{"OneNameOnTemplateLine", 1, 1, 1, "* model command line\nmodel\n* model input\n\"a b.tpl\"\n",
                 "Insufficient entries on line 4 of file case.vrn."},
        FailCase{"OneNameOnInstructionLine", 1, 1, 1,
                 "* model command line\nmodel\n* model input\na b\n* model output\nc\n",
                 "Insufficient entries on line 6 of file case.vrn."},
        FailCase{"OutputHeaderWithMoreWords", 1, 1, 1,
                 "* model command line\nmodel\n* model input\na b\n* model output files\nc d\n",
                 "\"* model output\" section header expected at line 5 of file case.vrn."},
        FailCase{"TemplateLineWhereOutputHeaderStands", 1, 1, 1,
                 "* model command line\nmodel\n* model input\na b\nc d\n* model output\n",
                 "\"* model output\" section header expected at line 5 of file case.vrn."},
        FailCase{"EndInsideInstructionLines", 1, 1, 2,
                 "* model command line\nmodel\n* model input\na b\n* model output\nc d\n",
                 "Unexpected end encountered to file case.vrn."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vcost
