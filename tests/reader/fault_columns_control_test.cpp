// Where the faults of the control data lines, the optional sections and the
// parameter groups lie in their line: the columns of the entry at fault in
// the line as it stands in the file (before left-justification, lower-casing
// or any entry was taken out), or the whole line. Each case is a small
// control file read whole; it changes lines of a valid file, or puts an
// optional section before its parameter groups.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/keyword_variables.h"
#include "reader/option_words.h"
#include "reader/read_control_file.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// Lines 1-10 are the control data section; 11 is the parameter groups header.
const std::vector<std::string> kValid = {
    "vcf",
    "* control data",
    "restart estimation",
    "3 4 1 0 1",
    "1 1 single point 1 0 0",
    "10.0 2.0 0.3 0.03 10",
    "10.0 10.0 0.001",
    "0.1",
    "10 0.005 4 4 0.005 4",
    "1 1 1",
    "* parameter groups",
    "g1 relative 0.01 0.0 switch 2.0 parabolic",
    "* parameter data",
    "p1 log factor 1.0 0.01 100.0 g1 1.0 0.0",
    "p2 log factor 1.0 0.01 100.0 g1 1.0 0.0",
    "p3 none relative 1.0 0.01 100.0 g1 1.0 0.0",
    "* observation groups",
    "obsgp",
    "* observation data",
    "o1 1.0 1.0 obsgp",
    "o2 2.0 1.0 obsgp",
    "o3 3.0 1.0 obsgp",
    "o4 4.0 1.0 obsgp",
    "* model command line",
    "./model.sh",
    "* model input/output",
    "model.tpl model.in",
    "model.ins model.out",
};

// Optional sections that read through, each standing from line 11 on.
const std::vector<std::string> kSvd = {"* singular value decomposition", "1", "100 5e-7", "0"};
const std::vector<std::string> kLsqr = {"* lsqr", "1", "1e-4 1e-4 1000 50", "0"};
const std::vector<std::string> kRandomised = {"* randomised jacobian", "1 123", "2 1 10 0.1 1.5", "0.5",
                                              "2 0 0",                 "5 0.5 fdinc 1.0 0.5",
                                              "10 0.2 inc.jcb 2.0 1.0"};
const std::vector<std::string> kRsi = {"* rsi",   "123",     "50 0 2 0.5 1", "10 10 10 0 0 1.0", "20 5 1",
                                       "0",       "1 0.5 3", "2 0 2 1 3",    "0",                "par.jcb",
                                       "obs.jcb", "sec.jcb", "sup.jcb"};
const std::vector<std::string> kIncrements = {"* simultaneous increments", "1 1", "blanking_file = \"my blank.jcz\"",
                                              "SI_FILE=incs.dat", "1", "0.5 0.5 3 1 2 1"};
const std::vector<std::string> kReuse = {"* sensitivity reuse", "0.1 2", "3 1 yes"};
const std::vector<std::string> kSvdAssist = {"* lsqr",       "1",
                                             "1e-4 1e-4 1000 50", "0",
                                             "* svd assist", "\"base case.vrn\"",
                                             "base.jco",     "1 4 1 0 0"};

// The valid file with `section` before its parameter groups, then line n
// (1-based, counted after the section was put in) replaced by changes[n].
std::string control_file(const std::vector<std::string>& section, const std::map<int, std::string>& changes) {
  std::vector<std::string> lines(kValid.begin(), kValid.begin() + 10);
  lines.insert(lines.end(), section.begin(), section.end());
  lines.insert(lines.end(), kValid.begin() + 10, kValid.end());
  // Changes go in after the section, so their numbers are those of the finished file. A
  // replacement that itself holds a line break adds a line to the file without moving the other
  // keys, and at() throws for a number outside the file.
  for (const auto& [n, text] : changes) lines.at(static_cast<std::size_t>(n - 1)) = text;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

std::string control_file(const std::map<int, std::string>& changes) { return control_file({}, changes); }

// Reads `text` as the control file case.vrn; of the files it names, only
// those of the valid sections exist.
ReadResult read_text(const std::string& text, bool all_faults = false) {
  FileAccess files;
  files.folder = "/held files/";
  // Paths are compared in resolved form, so the names held here have to go through the same
  // resolve() as the control file itself.
  const std::string path = files.resolve("case.vrn");
  const std::string named[] = {files.resolve("my blank.jcz"), files.resolve("incs.dat")};
  // Answers from memory instead of the disk. An empty optional means that there is no such file,
  // which is how a case naming nofile.jco gets its missing-file fault. The callback captures
  // locals by reference, and the view it returns points into text; both remain valid because the
  // reading finishes before this function returns.
  files.held_text = [&](const std::string& p) -> std::optional<std::string_view> {
    if (p == path) return std::string_view(text);
    for (const std::string& n : named)
      if (p == n) return std::string_view("x\n");
    return std::nullopt;
  };
  ReadOptions options;
  options.files = &files;
  // Left false, the setting gives the one fault that expect_placed demands; true is for the test
  // that wants the faults of several lines from one reading.
  options.all_faults = all_faults;
  return read_control_file("case.vrn", options);
}

// Comparing this text instead of the optional itself makes a mismatch legible: a failed case
// prints "15-25" against "the whole line".
std::string shown(const std::optional<Columns>& c) {
  return c ? std::to_string(c->first) + "-" + std::to_string(c->last) : std::string("the whole line");
}

// One faulty file and the place expected for its fault. Columns start at 1 and include both ends,
// so the eight letters of "restarts" at the start of a line are 1 to 8. They count characters and
// not bytes. A fault that names no line has no columns either.
struct ColumnsCase {
  const char* name;
  std::string text;
  std::string_view code;
  std::optional<long long> line;
  std::optional<Columns> columns;  // nothing: the whole line (or no line)
};

void expect_placed(const ColumnsCase& c) {
  const ReadResult r = read_text(c.text);
  // The assertion guards front() against an empty list. It leaves only this helper, so the
  // caller's loop goes on with its next case.
  ASSERT_EQ(r.faults.size(), 1u) << c.name;
  const ReadFailure& f = r.faults.front();
  EXPECT_EQ(f.code, c.code) << c.name << ": " << f.message;
  EXPECT_EQ(f.line, c.line) << c.name << ": " << f.message;
  EXPECT_EQ(shown(f.columns), shown(c.columns)) << c.name << ": " << f.message;
}

// The two constants name the two meanings of an empty optional, so that a row tells "the line as a
// whole" from "no line at all".
constexpr std::optional<Columns> kWholeLine = std::nullopt;
constexpr std::optional<long long> kNoLine = std::nullopt;

// This is the baseline for the other tests: the unchanged texts give no fault, so a fault in a
// case built on them comes from the line it changes.
TEST(FaultColumns, TheValidFileReadsThrough) {
  EXPECT_TRUE(read_text(control_file({})).faults.empty());
  for (const auto* section : {&kSvd, &kLsqr, &kRandomised, &kIncrements, &kReuse, &kSvdAssist}) {
    const ReadResult r = read_text(control_file(*section, {}));
    EXPECT_TRUE(r.faults.empty()) << (*section)[0] << ": " << (r.faults.empty() ? "" : r.faults[0].message);
  }
}

// A bad entry is placed by its own columns, while a line with too few entries has nothing to point
// at and is named whole. In the indented case three blanks, nine letters and two blanks come
// first, so "Estimations" starts at 3 + 9 + 2 + 1 = 15 and ends at 25.
TEST(FaultColumns, ControlDataFixedEntries) {
  const ColumnsCase cases[] = {
      {"RSTFLE", control_file({{3, "restarts estimation"}}), "FR07", 3, Columns{1, 8}},
      // Columns count the blanks that left-justification took, on the line as
      // written in capitals.
      {"VORNMODE, indented", control_file({{3, "   NORESTART  Estimations"}}), "FR07", 3, Columns{15, 25}},
      {"line 1 short", control_file({{3, "restart"}}), "FR06", 3, kWholeLine},
      {"prediction names no line", control_file({{3, "restart prediction"}}), "CD01", kNoLine, kWholeLine},
      {"NPARGP below one", control_file({{4, "3 4 0 0 1"}}), "FR07", 4, Columns{5, 5}},
      {"NOBSGP below one", control_file({{4, "3 4 1 0 0"}}), "FR07", 4, Columns{9, 9}},
      {"NPRIOR with no positive counterpart", control_file({{4, "3 4 1 -2147483648 1"}}), "FR07", 4,
       Columns{7, 17}},
      // A tab left after the blanks counts one column.
      {"NOBS after blanks and a tab", control_file({{4, "  \t3 x 1 0 1"}}), "FR07", 4, Columns{6, 6}},
      {"NOBSGP missing", control_file({{4, "3 4 1 0"}}), "CD02", 4, kWholeLine},
      {"MAXCOMPDIM unreadable", control_file({{4, "3 4 1 0 1 x"}}), "FR07", 4, Columns{11, 11}},
      {"NTPLFLE below one", control_file({{5, "0 1 single point 1 0 0"}}), "FR07", 5, Columns{1, 1}},
      {"PRECIS", control_file({{5, "1 1 Float point 1 0 0"}}), "FR07", 5, Columns{5, 9}},
      {"JACFILE", control_file({{5, "1 1 single point 1 3 0"}}), "FR07", 5, Columns{20, 20}},
      {"MESSFILE", control_file({{5, "1 1 single point 1 0 -1"}}), "FR07", 5, Columns{22, 23}},
      {"line 4 leading entry", control_file({{6, "10.0 2.0 x 0.03 10"}}), "FR07", 6, Columns{10, 10}},
      {"JACUPDATE and a seventh entry", control_file({{6, "10.0 2.0 0.3 0.03 10 1 2"}}), "FR07", 6,
       Columns{24, 24}},
      {"RELPARMAX", control_file({{7, "x 10.0 0.001"}}), "FR07", 7, Columns{1, 1}},
      {"UPVECBEND", control_file({{7, "10.0 10.0 0.001 0 2"}}), "FR07", 7, Columns{19, 19}},
      {"PHIREDSWH", control_file({{8, "x"}}), "FR07", 8, Columns{1, 1}},
      {"DOSENREUSE given twice", control_file({{8, "0.1 1 senreuse nosenreuse"}}), "FR07", 8, Columns{16, 25}},
      {"unknown option word of line 6", control_file({{8, "0.1 1 noaui maybe"}}), "FR07", 8, Columns{13, 17}},
      {"NOPTMAX", control_file({{9, "ten 0.005 4 4 0.005 4"}}), "FR07", 9, Columns{1, 3}},
      {"PHISTOPTHRESH", control_file({{9, "10 0.005 4 4 0.005 4 x"}}), "FR07", 9, Columns{22, 22}},
      {"LASTRUN names no line of its own", control_file({{9, "10 0.005 4 4 0.005 4 0 2"}}), "CD15", kNoLine,
       kWholeLine},
      {"line 8 entry", control_file({{10, "1 1 x"}}), "FR07", 10, Columns{5, 5}},
      {"line 8 short", control_file({{10, "1 1"}}), "FR06", 10, kWholeLine},
  };
  // Each row is a whole file read by a fresh reader, so the order of the rows does not matter.
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// Keyword entries are taken out of their line before the entries after
// them are read: every entry keeps the columns it has in the line as written.
TEST(FaultColumns, ControlDataKeywordVariables) {
  // In the first row x is the 17th character as written, though it would stand further left once
  // NPARSEC=1 is gone. A bad value is placed at the value, a malformed keyword at the keyword, and
  // a repeated keyword at its second appearance. An unclosed quote is blamed from the quote to the
  // end of the line. A count of 1e10 lies beyond a 32-bit integer and so gets the code for an
  // unreadable value, not the one for a negative count.
  const ColumnsCase cases[] = {
      {"entry after a keyword taken out", control_file({{4, "3 NPARSEC=1 4 1 x 1 nequation=1"}}), "FR07", 4,
       Columns{17, 17}},
      {"value unreadable", control_file({{4, "3 4 1 0 1 NPARSEC=abc"}}), "KW01", 4, Columns{19, 21}},
      {"keyword without =", control_file({{4, "3 4 1 0 1 nparsec 2"}}), "KW01", 4, Columns{11, 17}},
      {"keyword given twice", control_file({{4, "3 nparsec=1 4 1 0 1 nequation=2 NPARSEC=2"}}), "KW03", 4,
       Columns{33, 39}},
      {"count negative", control_file({{4, "3 4 1 0 1 nparfile=-2"}}), "KW04", 4, Columns{20, 21}},
      {"count beyond the integers", control_file({{4, "3 4 1 0 1 nparsec=1e10 nequation=1"}}), "KW01", 4,
       Columns{19, 22}},
      {"NPARSEC above NEQUATION", control_file({{4, "3 4 1 0 1 nparsec=3 nequation=2"}}), "KW06", 4,
       Columns{19, 19}},
      {"one of NPARSEC and NEQUATION", control_file({{4, "3 4 1 0 1 nparsec=2"}}), "KW05", 4, kWholeLine},
      {"file name without its closing quote", control_file({{4, "3 4 1 0 1 nparfile=1 fileparfile='a b"}}), "KW02",
       4, Columns{34, 37}},
      // The entry "0x" is made of text from both sides of the keyword entry
      // taken out from between them: it has no columns of its own.
      {"entry joined across a keyword", control_file({{4, "3 4 1 0fileparfile='a'x 1 nparfile=1"}}), "FR07", 4,
       kWholeLine},
      {"RUN_SLOW_FAC", control_file({{6, "10.0 2.0 0.3 0.03 10 RUN_SLOW_FAC = 1.1"}}), "KW09", 6, Columns{37, 39}},
      {"UPTESTLIM", control_file({{6, "10.0 2.0 0.3 0.03 10 uptestlim=150"}}), "KW11", 6, Columns{32, 34}},
      {"JACUPDATE after a keyword", control_file({{6, "10.0 2.0 0.3 0.03 10 run_slow_fac=3 -1"}}), "CD10", 6,
       Columns{37, 38}},
      {"UPTESTMIN above UPTESTLIM", control_file({{6, "10.0 2.0 0.3 0.03 10 uptestlim=10 uptestmin=20"}}), "KW13", 6,
       Columns{45, 46}},
      {"ABSPARMAX without its index", control_file({{7, "10.0 10.0 0.001 absparmax=1"}}), "KW14", 7,
       Columns{17, 25}},
      {"ABSPARMAX index unreadable", control_file({{7, "10.0 10.0 0.001 absparmax(x)=1"}}), "KW14", 7,
       Columns{27, 27}},
      {"ABSPARMAX index out of range", control_file({{7, "10.0 10.0 0.001 absparmax(11)=1"}}), "KW15", 7,
       Columns{27, 28}},
      {"ABSPARMAX index twice", control_file({{7, "10.0 10.0 0.001 absparmax(2)=1 ABSPARMAX( 2 )=3"}}), "KW16", 7,
       Columns{43, 43}},
      {"ABSPARMAX without =", control_file({{7, "10.0 10.0 0.001 absparmax(2) 1"}}), "KW14", 7, Columns{17, 28}},
      {"ABSPARMAX value not positive", control_file({{7, "10.0 10.0 0.001 absparmax(1)=-1"}}), "KW18", 7,
       Columns{30, 31}},
      {"entry after ABSPARMAX", control_file({{7, "absparmax(1)=1 10.0 x 0.001"}}), "FR07", 7, Columns{21, 21}},
      {"only ABSPARMAX entries", control_file({{7, "10.0 absparmax(1)=1"}}), "CD11", 7, kWholeLine},
      {"JCOWARNTHRESH", control_file({{8, "0.1 jcowarnthresh=-1"}}), "KW19", 8, Columns{19, 20}},
      {"ZEROSENVAL unreadable", control_file({{8, "0.1 zerosenval=abc"}}), "KW22", 8, Columns{16, 18}},
      {"ZEROSENVAL without a value", control_file({{8, "0.1 zerosenval 5"}}), "KW22", 8, Columns{5, 14}},
      {"PHIREDSWH after a keyword", control_file({{8, "jcozerothresh=1 x"}}), "FR07", 8, Columns{17, 17}},
      {"stop hours keep their letter case", control_file({{9, "10 0.005 4 4 0.005 4 HardStopHours=0"}}), "KW26", 9,
       Columns{36, 36}},
      {"stop hours twice", control_file({{9, "hardstophours=1 10 0.005 4 4 0.005 4 HARDSTOPHOURS=2"}}), "KW03", 9,
       Columns{38, 50}},
      {"entry after stop hours", control_file({{9, "SOFTSTOPHOURS=2 10 0.005 4 x 0.005 4"}}), "FR07", 9,
       Columns{28, 28}},
      {"both stop hours", control_file({{9, "10 0.005 4 4 0.005 4 hardstophours=1 softstophours=1"}}), "KW27", 9,
       kWholeLine},
  };
  // The rows that set two related limits show which one is blamed: NPARSEC when it exceeds
  // NEQUATION, and UPTESTMIN when it exceeds UPTESTLIM. When both stop hours are given, neither is
  // singled out.
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// Option words are blanked where they stand; a word of several bytes
// blanked byte by byte still counts as one column before the entries after it.
TEST(FaultColumns, ControlDataOptionWords) {
  // In the first row the blanked word ends at column 33, the arrow takes 34 and a blank 35, so the
  // next word starts at 36; counting bytes would give 38. When boundscale and noboundscale are
  // both given, one is taken out and the other stays behind to be read as an ordinary entry, so
  // the fault falls on boundscale at 5 to 14.
  const ColumnsCase cases[] = {
      // The arrow is three bytes and one column.
      {"ORR_NOT_FIRST without re-referencing",
       control_file({{5, "1 1 single point 1 0 0 noobsreref\xE2\x86\x92 ORR_NOT_FIRST"}}), "OW04", 5,
       Columns{36, 48}},
      {"NUMCOM after an option word", control_file({{5, "1 1 single obsreref point 0 0 0"}}), "FR07", 5,
       Columns{27, 27}},
      {"NOLAMFORGIVE", control_file({{6, "10.0 2.0 0.3 0.03 10 NOLAMFORGIVE"}}), "OW05", 6, Columns{22, 33}},
      {"BOUNDSCALE left after one was taken", control_file({{8, "0.1 boundscale noboundscale"}}), "FR07", 8,
       Columns{5, 14}},
      {"line 8 entry after an option word", control_file({{10, "1 jcosave 1 x"}}), "FR07", 10, Columns{13, 13}},
      {"contradictory option words", control_file({{10, "1 1 1 jcosave nojcosave"}}), "FR09", 10, kWholeLine},
      {"observation re-referencing twice names no line", control_file({{5, "1 1 single point noobsreref obsreref"}}),
       "OW01", kNoLine, kWholeLine},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

TEST(FaultColumns, ParameterGroups) {
  const ColumnsCase cases[] = {
      {"INCTYP", control_file({{12, "g1 relativ 0.01 0.0 switch 2.0 parabolic"}}), "FR07", 12, Columns{4, 10}},
      {"INCTYP after a name of two bytes in one column",
       control_file({{12, "g\xC3\xA9 relativ 0.01 0.0 switch 2.0 parabolic"}}), "FR07", 12, Columns{4, 10}},
      {"DERINC", control_file({{12, "g1 relative x 0.0 switch 2.0 parabolic"}}), "FR07", 12, Columns{13, 13}},
      {"FORCEN, indented in capitals", control_file({{12, "  G1 RELATIVE 0.01 0.0 Switch_9 2.0 parabolic"}}), "FR07",
       12, Columns{24, 31}},
      // A word is compared by its first 20 characters; the entry is all of it.
      {"DERMTHD longer than it is compared",
       control_file({{12, "g1 relative 0.01 0.0 switch 2.0 parabolic_and_more_than_20"}}), "FR07", 12,
       Columns{33, 58}},
      {"DERMTHD of a five-point FORCEN", control_file({{12, "g1 relative 0.01 0.0 always_5 2.0 parabolic"}}), "PG04",
       12, Columns{35, 43}},
      {"SPLITTHRESH", control_file({{12, "g1 relative 0.01 0.0 switch 2.0 parabolic -1 0.1 small"}}), "FR07", 12,
       Columns{43, 44}},
      {"SPLITACTION", control_file({{12, "g1 relative 0.01 0.0 switch 2.0 parabolic 1 0.1 large"}}), "FR07", 12,
       Columns{49, 53}},
      {"FORCEN with SPLITTHRESH", control_file({{12, "g1 relative 0.01 0.0 switch_5 2.0 minvar 1 0.1 small"}}), "PG07",
       12, Columns{22, 29}},
      {"group line short", control_file({{12, "g1 relative 0.01 0.0 switch 2.0"}}), "FR06", 12, kWholeLine},
      {"eight entries name no line", control_file({{12, "g1 relative 0.01 0.0 switch 2.0 parabolic 1"}}), "PG06",
       kNoLine, kWholeLine},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// An entry that cannot be read and one that is out of range carry different codes: SVDMODE x gives
// FR08 and 3 gives SV02. An EIGTHRESH of exactly 1.0 is already refused. After alt_regwt five more
// values are expected; a bad one is placed by its columns, but if the line ends early the whole
// line is named.
TEST(FaultColumns, SvdAndLsqr) {
  const ColumnsCase cases[] = {
      {"SVDMODE unreadable", control_file(kSvd, {{12, "x"}}), "FR08", 12, Columns{1, 1}},
      {"SVDMODE", control_file(kSvd, {{12, " 3"}}), "SV02", 12, Columns{2, 2}},
      {"MAXSING", control_file(kSvd, {{13, "0 5e-7"}}), "FR07", 13, Columns{1, 1}},
      {"EIGTHRESH", control_file(kSvd, {{13, "100 1.0"}}), "SV04", 13, Columns{5, 7}},
      {"LSQRMODE", control_file(kLsqr, {{12, "2"}}), "SV05", 12, Columns{1, 1}},
      {"LSQR_ITNLIM", control_file(kLsqr, {{13, "1e-4 1e-4 1000 0"}}), "SV06", 13, Columns{16, 16}},
      {"fifth entry", control_file(kLsqr, {{13, "1e-4 1e-4 1000 50 ALT_REGWX"}}), "SV07", 13, Columns{19, 27}},
      {"alternative setting", control_file(kLsqr, {{13, "1e-4 1e-4 1000 50 alt_regwt 1e-3 x 500 20 4"}}), "SV08", 13,
       Columns{34, 34}},
      {"alternative settings short", control_file(kLsqr, {{13, "1e-4 1e-4 1000 50 alt_regwt 1e-3"}}), "SV08", 13,
       kWholeLine},
      {"alternative LSQR_ITNLIM", control_file(kLsqr, {{13, "1e-4 1e-4 1000 50 alt_regwt 1e-3 1e-3 500 0 4"}}), "SV09",
       13, Columns{43, 43}},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// Extensions are checked before existence: "loc jac.jcx" is not a held file either, yet it is
// refused for its ending. Its quote stands at column 13, so the name itself runs from 14 to 24.
TEST(FaultColumns, RandomisedJacobian) {
  const ColumnsCase cases[] = {
      {"RANDOMJAC", control_file(kRandomised, {{12, "2 123"}}), "FR12", 12, Columns{1, 1}},
      {"RANDOMSEED unreadable", control_file(kRandomised, {{12, "1 x"}}), "FR08", 12, Columns{3, 3}},
      {"NRANDSETFIN", control_file(kRandomised, {{13, "2 1 1 0.1 1.5"}}), "RJ03", 13, Columns{5, 5}},
      {"RANDINCFAC", control_file(kRandomised, {{13, "2 1 10 0.1 0"}}), "RJ05", 13, Columns{12, 12}},
      {"AUTOLOC", control_file(kRandomised, {{14, "0.5 3"}}), "RJ06", 14, Columns{5, 5}},
      {"AUTOLOC with too few entries", control_file(kRandomised, {{14, "0.5 1 0.2"}}), "RJ07", 14, kWholeLine},
      // A quoted name: the columns of the name that the quotes hold.
      {"LOCJCOFILE extension", control_file(kRandomised, {{14, "0.5 1 0.2 3 \"loc jac.jcx\""}}), "RJ09", 14,
       Columns{14, 24}},
      {"LOCJCOFILE missing", control_file(kRandomised, {{14, "0.5 1 0.2 3 nofile.jco"}}), "RJ10", 14,
       Columns{13, 22}},
      {"NUMINCSCHED", control_file(kRandomised, {{15, "11 0 0"}}), "RJ12", 15, Columns{1, 2}},
      {"RANDSCHEDITN2", control_file(kRandomised, {{15, "2 3 3"}}), "RJ15", 15, Columns{5, 5}},
      {"one of RANDSCHEDITN1 and 2 zero", control_file(kRandomised, {{15, "2 0 1"}}), "RJ14", 15, kWholeLine},
      {"FRACORIGPHI order", control_file(kRandomised, {{17, "10 0.6 inc.jcb 2.0 1.0"}}), "RJ19", 17, Columns{4, 6}},
      {"INCJCBFILE extension", control_file(kRandomised, {{17, "10 0.2 'inc file.jcx' 2.0 1.0"}}), "RJ20", 17,
       Columns{9, 20}},
      {"RANDJACRETAIN", control_file(kRandomised, {{17, "10 0.2 inc.jcb 2.0 1.5"}}), "RJ22", 17, Columns{20, 22}},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

TEST(FaultColumns, Rsi) {
  const ColumnsCase cases[] = {
      {"RANDOMSEED unreadable", control_file(kRsi, {{12, "seed"}}), "FR08", 12, Columns{1, 4}},
      {"INCLUDE_BASE", control_file(kRsi, {{13, "50 2 2 0.5 1"}}), "FR12", 13, Columns{4, 4}},
      {"LOSE_PHI_QUANTILE", control_file(kRsi, {{13, "50 0 2 1.5 1"}}), "RS03", 13, Columns{8, 10}},
      {"NMDA unreadable", control_file(kRsi, {{13, "50 0 2 0.5 1 x"}}), "FR08", 13, Columns{14, 14}},
      {"REJECT_THRESHOLD", control_file(kRsi, {{14, "10 10 10 0 0 0.5"}}), "RS11", 14, Columns{14, 16}},
      {"REALLAMSELECT", control_file(kRsi, {{15, "20 5 3"}}), "RS14", 15, Columns{6, 6}},
      {"REGDIVFRAC", control_file(kRsi, {{16, "1 1.5"}}), "RS17", 16, Columns{3, 5}},
      {"NPHIRED", control_file(kRsi, {{17, "1 0.5 0"}}), "RS21", 17, Columns{7, 7}},
      {"secondary iteration repeated", control_file(kRsi, {{18, "2 0 2 3 3"}}), "RS27", 18, Columns{9, 9}},
      {"secondary iterations short", control_file(kRsi, {{18, "2 0 2 1"}}), "FR06", 18, kWholeLine},
      {"MAXSUPITN", control_file(kRsi, {{18, "0"}, {19, "3 2 0 1 1 1"}}), "RS30", 19, Columns{3, 3}},
      {"PARENSFILE extension", control_file(kRsi, {{20, "par.jcx"}}), "RS36", 20, Columns{1, 7}},
      {"a header where a name belongs", control_file(kRsi, {{20, "* parameter groups"}}), "RS35", 20, kWholeLine},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// The control file is case.vrn, so case.jcz and case.sif are refused for sharing its base name.
// Columns cover the value without the keyword, the equals sign or the quotes: in the row with "my
// blank.jcx" the quote is column 17 and the name runs from 18 to 29.
TEST(FaultColumns, SimultaneousIncrementsAndSensitivityReuse) {
  // BLANKJCO has two ways to fail in the same column: 2 is no permitted value, whereas 0 is
  // refused because SIMINC is 1 beside it. The last two rows use the sensitivity reuse section,
  // whose own lines also start at 11.
  const ColumnsCase cases[] = {
      {"BLANKJCO", control_file(kIncrements, {{12, "2 0"}}), "SI01", 12, Columns{1, 1}},
      {"BLANKJCO for SIMINC", control_file(kIncrements, {{12, "0 1"}}), "SI02", 12, Columns{1, 1}},
      {"SIMINC", control_file(kIncrements, {{12, "1 2"}}), "FR12", 12, Columns{3, 3}},
      {"keyword of the blanking file", control_file(kIncrements, {{13, "Blankin_File = x.jcz"}}), "FR08", 13,
       Columns{1, 12}},
      {"blanking file line without =", control_file(kIncrements, {{13, "blanking_file x.jcz"}}), "FR08", 13,
       kWholeLine},
      {"blanking file extension", control_file(kIncrements, {{13, "blanking_file = \"my blank.jcx\""}}), "SI04", 13,
       Columns{18, 29}},
      {"blanking file base", control_file(kIncrements, {{13, "  blanking_file=case.jcz"}}), "SI05", 13,
       Columns{17, 24}},
      {"blanking file missing", control_file(kIncrements, {{13, "blanking_file ="}}), "SI03", 13, kWholeLine},
      {"increment file reserved", control_file(kIncrements, {{14, "SI_FILE=case.sif"}}), "SI07", 14, Columns{9, 16}},
      {"SIMINCCALC", control_file(kIncrements, {{15, "2"}}), "SI08", 15, Columns{1, 1}},
      {"FRACPAR", control_file(kIncrements, {{16, "0.5 1.5 3 1 2 1"}}), "SI10", 16, Columns{5, 7}},
      {"FULLJCOITN with SIMINCACCEL", control_file(kIncrements, {{16, "0.5 0.5 2 1 2 1"}}), "SI12", 16,
       Columns{9, 9}},
      {"MATCHAGENTS", control_file(kIncrements, {{16, "0.5 0.5 3 1 2 5"}}), "FR12", 16, Columns{15, 15}},
      {"SENMAXREUSE", control_file(kReuse, {{12, "0.1 0"}}), "FR07", 12, Columns{5, 5}},
      {"SENPIEXCLUDE", control_file(kReuse, {{13, "3 1 Nothing"}}), "FR07", 13, Columns{5, 11}},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

TEST(FaultColumns, SvdAssist) {
  const ColumnsCase cases[] = {
      {"SVDA_MULBPA", control_file(kSvdAssist, {{18, "2"}}), "SA04", 18, Columns{1, 1}},
      {"SVDA_SCALADJ", control_file(kSvdAssist, {{18, "1 5 1 0 0"}}), "SA06", 18, Columns{3, 3}},
      {"SVDA_SUPDERCALC with SVDA_EXTSUPER", control_file(kSvdAssist, {{18, "1 4 1 1 0"}}), "SA11", 18, Columns{7, 7}},
      {"SVDA_PAR_EXCL unreadable", control_file(kSvdAssist, {{18, "1 4 0 0 y"}}), "SA12", 18, Columns{9, 9}},
      {"SVDA_PAR_EXCL outside pareto", control_file(kSvdAssist, {{18, "1 4 0 0 1"}}), "SA14", 18, Columns{9, 9}},
  };
  for (const ColumnsCase& c : cases) expect_placed(c);
}

// The faults of faulty parameter group lines keep their columns when every
// fault is listed.
TEST(FaultColumns, ListedGroupFaultsKeepTheirColumns) {
  const std::string text = control_file({{4, "3 4 2 0 1"},
                                         {11, "* parameter groups\ng0 relative x 0.0 switch 2.0 parabolic"},
                                         {12, "g1 relative 0.01 0.0 switch 2.0 Parabolix"}});
  const ReadResult r = read_text(text, true);
  // At least two, because faults beyond those of the group lines are allowed; the assertion also
  // protects the indexing below.
  ASSERT_GE(r.faults.size(), 2u);
  EXPECT_EQ(r.faults[0].line, 12);
  EXPECT_EQ(shown(r.faults[0].columns), "13-13");
  EXPECT_EQ(r.faults[1].line, 13);
  EXPECT_EQ(shown(r.faults[1].columns), "33-41");
}

// The keyword and option-word readers given a line that is not the current
// line of their reader cannot know where it stands: their faults name the
// whole line.
TEST(FaultColumns, ALineOfUnknownPlaceNamesNoColumns) {
  // The reader's current line has the very same text as the string handed over, so equal text is
  // not enough to give a fault its columns.
  MessageSource m;
  m.in.current_line = "nparsec=abc";
  std::string line = "nparsec=abc";
  VornData d;
  try {
    take_line2_keywords(m.in, line, d);
    // Reached only when nothing was thrown; without it a reader that accepted the line would let
    // the test pass.
    ADD_FAILURE() << "no fault";
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.code, "KW01");
    EXPECT_FALSE(f.columns.has_value());
  }
  // A non-const string is passed because the reader takes the words it recognises out of it. Here
  // it also differs in text from the current line.
  std::string words = "10 2 0.3 0.03 10 nolamforgive";
  try {
    take_forgive_words(m.in, words, d);
    ADD_FAILURE() << "no fault";
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.code, "OW05");
    EXPECT_FALSE(f.columns.has_value());
  }
}

}  // namespace
}  // namespace vcost
