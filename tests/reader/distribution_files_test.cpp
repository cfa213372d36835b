/*
 * Feeds short control-file texts to read_distribution_files and checks the file table, the command
 * and the failure messages it produces. Each text is scanned to its end through read(), which
 * hands back the failure message or an empty string, while the parsed values land in the fixture's
 * d. Tests that read several texts call reset() between them so that no value of one text is seen
 * in the next. The cases cover where the section starts and ends, quoting, the limit on files,
 * duplicate targets and the effect of a noptmax of -3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

class DistributionFiles : public ::testing::Test {
 protected:
  VornData d;
  LineReader in;

  void reset() { d = VornData{}; }

  // Scans `text` to its end; returns the failure message or "".
  std::string read(const std::string& text) {
    ReadContext ctx{d, in};
    return testing_support::run_section(read_distribution_files, ctx, text);
  }
};

TEST_F(DistributionFiles, NoSection) {
  // Stale values are planted first to show that the reader clears both even when the text has no
  // such section.
  d.num_distrib_files = 3;
  d.distrib_comlin = "old";
  EXPECT_EQ(read(""), "");
  EXPECT_EQ(read("* regularisation\n1 agent.txt master.txt\nlast words\n"), "");
  EXPECT_EQ(d.num_distrib_files, 0);
  EXPECT_EQ(d.distrib_comlin, "");
  // The text has three lines; the attempt that meets the end is counted as well, which gives 4.
  EXPECT_EQ(in.line_number(), 4) << "the scan reads to the end of the file";
}

// The header is found in capitals and after blanks, and the comment and "++" lines inside the
// section are passed over. Type 1 takes two names and type 2 four, in the order agent source,
// master target, master source, agent target; a further entry is ignored. Names keep their letter
// case.
TEST_F(DistributionFiles, FilesAndCommand) {
  const std::string text =
      "* pareto\n"
      "  * DISTRIBUTION FILES\n"
      "1 Agent.Out Master.Out\n"
      "# a comment\n"
      "++ options\n"
      "2 a.txt \"my file.txt\" m.in 'agent in.dat' extra\n"
      "COMMAND = \"Run This.sh\" ignored\n";
  ASSERT_EQ(read(text), "");
  EXPECT_EQ(d.num_distrib_files, 2);
  EXPECT_EQ(d.distrib_type[0], 1);
  EXPECT_EQ(d.sourcefile_agent[0], "Agent.Out");
  EXPECT_EQ(d.targetfile_master[0], "Master.Out");
  EXPECT_EQ(d.sourcefile_master[0], "");
  EXPECT_EQ(d.targetfile_agent[0], "");
  EXPECT_EQ(d.distrib_type[1], 2);
  EXPECT_EQ(d.sourcefile_agent[1], "a.txt");
  EXPECT_EQ(d.targetfile_master[1], "my file.txt");
  EXPECT_EQ(d.sourcefile_master[1], "m.in");
  EXPECT_EQ(d.targetfile_agent[1], "agent in.dat");
  EXPECT_EQ(d.distrib_comlin, "Run This.sh");
}

// An unquoted command runs to the end of its line, inner quotes included. A quoted one stops at
// its closing quote, so "a" b "c" gives just a.
TEST_F(DistributionFiles, CommandForms) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"command=run.sh arg1 'arg 2'", "run.sh arg1 'arg 2'"},
      {"command =   \"run this.sh\"", "run this.sh"},
      {"Command= \"\"", ""},
      {"command=\"a\" b \"c\"", "a"},
  };
  for (const auto& [line, command] : cases) {
    SCOPED_TRACE(line);
    reset();
    ASSERT_EQ(read("* distribution files\n" + line + "\n"), "");
    EXPECT_EQ(d.distrib_comlin, command);
    EXPECT_EQ(d.num_distrib_files, 0);
  }
  reset();
  EXPECT_EQ(read("* distribution files\ncommand=\"\"\ncommand=second.sh\n"), "")
      << "a blank command does not count as one";
  EXPECT_EQ(d.distrib_comlin, "second.sh");
}

// The line "1 c" is one name short and would fail if it were read as a file line, so an empty
// message shows that the section had ended before it.
TEST_F(DistributionFiles, SectionEnds) {
  EXPECT_EQ(read("* distribution files\n1 a b\n\n1 c\n"), "") << "a blank line ends the section";
  EXPECT_EQ(d.num_distrib_files, 1);
  reset();
  EXPECT_EQ(read("* distribution files\n1 a b\n* other section\n1 c\n"), "");
  EXPECT_EQ(d.num_distrib_files, 1);
  reset();
  // The header search accepts leading blanks, but only a star in the first column closes the
  // section.
  EXPECT_EQ(read("* distribution files\n1 a b\n * other section\n"),
            "Cannot read file distribution type at line 3 of VORN_MX control file.")
      << "an indented star line is a file line";
}

TEST_F(DistributionFiles, Failures) {
  const std::string dup = "Duplicate {label} filename \"{name}\" in \"distribution files\" section of VORN control file.";
  // Fills the label and then the name; 7 and 6 are the lengths of the two placeholders. The name
  // is searched for after the label is in, since its position has moved by then.
  auto duplicate = [&](std::string label, std::string name) {
    std::string m = dup;
    m.replace(m.find("{label}"), 7, label);
    m.replace(m.find("{name}"), 6, name);
    return m;
  };
  const std::vector<std::pair<std::string, std::string>> cases{
      {"command=a\ncommand=b\n",
       "More than one command is supplied in the \"distribution files\" section of the VORN control file."},
      {"command run.sh\n", "The \"=\" character must follow \"command\" at line 2 of VORN control file."},
      {"command=\"run.sh\n",
       "Unbalanced quotes supplied with command line in \"distribution files\" section of VORN control file."},
      {"1 a1 b1\n1 a2 b2\n1 a3 b3\n1 a4 b4\n1 a5 b5\n1 a6 b6\n",
       "Too many files in \"distribute files\" section of VORN control file. As presently programmed only 5 are "
       "allowed."},
      {"1 a\n", "Insufficient entries on line 2 of file case.vrn."},
      {"2 a b c\n", "Insufficient entries on line 2 of file case.vrn."},
      {"3 a b\n", "Illegal DISTRIB_TYPE value at line 2 of VORN control file."},
      {"1.5 a b\n", "Cannot read file distribution type at line 2 of VORN_MX control file."},
      {"1 a same\n2 b same c d\n", duplicate("TARGETFILE_MANAGER", "same")},
      {"2 a m1 c same\n2 b m2 d same\n", duplicate("TARGETFILE_AGENT", "same")},
  };
  for (const auto& [lines, message] : cases) {
    SCOPED_TRACE(lines);
    reset();
    EXPECT_EQ(read("* distribution files\n" + lines), message);
  }
}

// Each text stays just inside a rule that Failures breaks: five files is the limit itself, and two
// type 1 lines both leave the agent target blank without counting as duplicates.
TEST_F(DistributionFiles, AcceptedNearMisses) {
  const std::vector<std::string> cases{
      "1 a1 b1\n1 a2 b2\n1 a3 b3\n1 a4 b4\n1 a5 b5\n",  // five lines
      "1 a same\n1 b SAME\n",                         // case differs
      "1 a m1\n1 b m2\n",                             // blank agent targets
      "1 same m1\n1 same m2\n",                       // sources are never compared
      "2 a m1 c same\n1 same m2\n",                   // a target may equal a source
  };
  for (const auto& lines : cases) {
    SCOPED_TRACE(lines);
    reset();
    EXPECT_EQ(read("* distribution files\n" + lines), "");
  }
}

// A noptmax of -3 bars a command and a file line, each with its own message, but a section holding
// neither is accepted. Since reset() wipes noptmax, it is set again before each read.
TEST_F(DistributionFiles, StopSwitch) {
  d.noptmax = -3;
  EXPECT_EQ(read("* distribution files\ncommand=run.sh\n"),
            "A distribution files system command cannot be supplied if VORN_MX is started with the \"/f\" switch.");
  reset();
  d.noptmax = -3;
  EXPECT_EQ(read("* distribution files\n1 a b\n"),
            "Distribution files functionality cannot be activated if VORN_MX is started with the \"/f\" switch.");
  reset();
  d.noptmax = -3;
  EXPECT_EQ(read("* distribution files\n"), "");
}

}  // namespace
}  // namespace vcost
