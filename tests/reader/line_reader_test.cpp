/*
 * Pins down how control file text becomes lines: raw reads that split, cut and count, the skipping
 * of blank and comment lines, the search for section headers, and the counting of columns. The
 * reading tests load a string or a temporary file into a LineReader, then compare current_line and
 * line_number(), the state that the calls leave behind. header_result runs require_header over a
 * text and turns success and failure alike into one string for comparison. The column tests use no
 * reader and hand views of a line straight to columns_in_line.
 */
#include "reader/frame/line_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/frame/read_context.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

// Every raw line of `text`, as read_raw delivers them.
std::vector<std::string> raw_lines(LineReader& in) {
  // Copies current_line after each successful read, because the reader reuses that member for the
  // next line. The read that ends the loop adds no entry.
  std::vector<std::string> lines;
  while (in.read_raw() == LineReader::Raw::line) lines.push_back(in.current_line);
  return lines;
}

std::vector<std::string> raw_lines_of(const std::string& text) {
  LineReader in;
  in.open_text(text);
  return raw_lines(in);
}

using Lines = std::vector<std::string>;

TEST(LineReaderRaw, LineEndings) {
  EXPECT_EQ(raw_lines_of("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(raw_lines_of("a\nb"), (Lines{"a", "b"})) << "a last line without a line feed is a line";
  EXPECT_EQ(raw_lines_of("a\r\nb\r\n"), (Lines{"a", "b"})) << "a carriage return before the line feed goes";
  EXPECT_EQ(raw_lines_of("a\rb\n"), (Lines{"a\rb"})) << "a carriage return inside a line stays";
  EXPECT_EQ(raw_lines_of("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(raw_lines_of(""), (Lines{}));
  // The length 4 is passed because a plain C string would end at the zero byte. That byte is
  // ordinary content, so the line comes out three bytes long.
  EXPECT_EQ(raw_lines_of(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3)}));
}

TEST(LineReaderRaw, LinesAreCutAt2000Characters) {
  // Of the 2500 characters 2000 are kept. The other 500 are dropped up to the line feed and do not
  // come back as a line of their own, so "next" is the second line.
  const std::string longline(2500, 'x');
  EXPECT_EQ(raw_lines_of(longline + "\nnext\n"), (Lines{std::string(2000, 'x'), "next"}));
  // The carriage return of a line that long lies beyond the cut.
  EXPECT_EQ(raw_lines_of(std::string(2000, 'y') + "\r\n"), (Lines{std::string(2000, 'y')}));
  // Here the carriage return is character 2000, inside the cut, and still goes because it ends the
  // raw line: 1999 characters remain.
  EXPECT_EQ(raw_lines_of(std::string(1999, 'y') + "\r\n"), (Lines{std::string(1999, 'y')}));
}

TEST(LineReaderRaw, CountsEveryLine) {
  LineReader in;
  in.open_text("one\n\n# comment\ntwo\n");
  EXPECT_EQ(raw_lines(in).size(), 4u);
  EXPECT_EQ(in.line_number(), 5) << "the read that finds the end counts too";
}

// The one rule for a line as read, shared by the line reader and the
// two-thread scanner: the cut, the carriage return, then is_skipped_line.
TEST(LineAsRead, CutCarriageReturnAndSkipline) {
  struct Case {
    const char* name;
    std::string raw;
    // Whether the line survives skipping; `line` is compared only when this is true.
    bool significant;
    std::string line;
  };
  // The carriage return is judged at the end of the raw line, not at the end of the cut text. With
  // 1999 characters, a carriage return and "bc", the cut keeps 2000 characters and the carriage
  // return stays as the last one; stripping after the cut would wrongly lose it.
  const Case cases[] = {
      {"plain", "  p1 log", true, "p1 log"},
      {"carriage return dropped", "p1 log\r", true, "p1 log"},
      {"only the last carriage return", "p1\r\r", true, "p1\r"},
      {"2000 characters with a carriage return", std::string(1999, 'a') + "\r", true, std::string(1999, 'a')},
      {"a carriage return past the cut stays cut off", std::string(2000, 'a') + "\r", true, std::string(2000, 'a')},
      {"character 2000 a carriage return in a longer line", std::string(1999, 'a') + "\r" + "bc", true,
       std::string(1999, 'a') + "\r"},
      {"comment line", "# a comment\r", false, ""},
      {"blank line with a carriage return", "   \r", false, ""},
      {"trailing comment cut", "h1 1.0 1.0 heads # checked", true, "h1 1.0 1.0 heads"},
  };
  for (const Case& c : cases) {
    std::string_view line;
    EXPECT_EQ(significant_line(c.raw, line), c.significant) << c.name;
    if (c.significant) {
      EXPECT_EQ(std::string(line), c.line) << c.name;
    }
    // The line reader gives the same line before is_skipped_line, however the line arrives.
    LineReader in;
    in.open_text(c.raw + "\n");
    // ASSERT leaves the test at once, so a failed read is not followed by a comparison with an
    // unset current_line.
    ASSERT_EQ(in.read_raw(), LineReader::Raw::line) << c.name;
    EXPECT_EQ(in.current_line, std::string(line_as_read(c.raw))) << c.name;
  }
}

TEST(LineReaderFile, LinesAcrossBufferBoundariesAndHugeLines) {
  std::string content;
  std::vector<std::string> want;
  for (int i = 0; i < 40000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'z');
    content += line + (i % 3 == 0 ? "\r\n" : "\n");
    want.push_back(line);
  }
  // Ten million characters form one line. The reader has to find its line feed while keeping no
  // more than the first 2000, or the "last" line after it would come out wrong.
  content += std::string(10'000'000, 'h') + "\n";
  want.push_back(std::string(2000, 'h'));
  content += "last";
  want.push_back("last");
  TempFile f(content);
  LineReader in;
  ASSERT_TRUE(in.open(f.path()));
  EXPECT_EQ(raw_lines(in), want);
}

TEST(LineReaderFile, MissingFileDoesNotOpen) {
  LineReader in;
  EXPECT_FALSE(in.open("/nonexistent/folder/file.vrn"));
}

TEST(NextLine, SkipsBlankAndCommentLinesAndCountsThem) {
  LineReader in;
  open_case_text(in, "\n   # note\n++ continuation marker\n   a b # trailing\n");
  in.next_line();
  EXPECT_EQ(trim_right(in.current_line), "a b");
  EXPECT_EQ(in.line_number(), 4);
  EXPECT_EQ(failure_of([&] { in.next_line(); }), "Unexpected end encountered to file case.vrn.");
}

TEST(Messages, FillLineFileAndNamedValues) {
  LineReader in;
  in.set_display_name("\"my case.vrn\"");
  in.set_line_number(42);
  // Inserted values are not scanned again: the "{line}" inside the name stays as text, while the
  // placeholder in the message becomes 42. The display name goes in as set, with its own quotes.
  EXPECT_EQ(in.format(finding::kUnrecognisedParameter.text, {{"name", "p{line}"}}),
            "Unrecognised parameter \"p{line}\" at line 42 of file \"my case.vrn\".");
}

// Gives "found at N" when require_header returns, or the text of the failure it throws. Success is
// recognised by an empty message. The reader dies on return, so its current line is copied to the
// caller's string in both cases.
std::string header_result(const std::string& text, std::string_view header, std::string& current_line) {
  LineReader in;
  open_case_text(in, text);
  VornData d;
  ReadContext ctx{d, in};
  std::string missing;
  try {
    require_header(ctx, header);
  } catch (const ReadFailure& f) {
    missing = f.message;
  }
  current_line = in.current_line;
  return missing.empty() ? "found at " + std::to_string(in.line_number()) : missing;
}

// The match ignores case and position, and the found line is left in lower case. "* parameter dat"
// is 15 characters, so the final "x" of DATX is not compared. In "* regularization" the z is
// character 11, within those 15, so that spelling is accepted by a separate allowance.
TEST(FindHeader, SearchesAnywhereInTheLineInLowerCase) {
  std::string current_line;
  EXPECT_EQ(header_result("junk\nxx * Control Data\n", "* control data", current_line), "found at 2");
  EXPECT_EQ(current_line, "xx * control data");
  EXPECT_EQ(header_result("* PARAMETER DATX\n", "* parameter data", current_line), "found at 1")
      << "only the first 15 characters are compared";
  EXPECT_EQ(header_result("* regularization  \n", "* regularisation", current_line), "found at 1");
  EXPECT_EQ(header_result("# * control data\n", "* control data", current_line),
            "Cannot find \"control data\" section header in VORN control file case.vrn.")
      << "a comment line is passed over";
}

TEST(FindHeader, LooksAtTheLineThatSkiplineLeaves) {
  struct Case {
    const char* text;
    const char* header;
    const char* result;
    const char* current_line;
  };
  const Case cases[] = {
      {"   * Control Data   # the settings\n", "* control data", "found at 1", "* control data"},
      {"notes # * model command line\n* model command line\n", "* model command line", "found at 2",
       "* model command line"},
      {"  * Regularization   # z spelling\n", "* regularisation", "found at 1", "* regularisation"},
      {"* observation data   # values from file\n", "* observation", "found at 1", "* observation data"},
      {"x # * pareto\n", "* pareto", "Cannot find \"pareto\" section header in VORN control file case.vrn.", ""},
  };
  for (const Case& c : cases) {
    std::string current_line;
    EXPECT_EQ(header_result(c.text, c.header, current_line), c.result) << c.text;
    // For a header that is not found the table gives no expected line, so current_line is left
    // unchecked.
    if (std::string_view(c.result).starts_with("found")) {
      EXPECT_EQ(current_line, c.current_line) << c.text;
    }
  }
}

}  // namespace
}  // namespace vcost

namespace vcost {
namespace {

// Columns count characters of the line as written: the blanks cut from its
// front, then one column for each byte that does not continue a UTF-8
// sequence; an entry with no such byte has no columns of its own.
TEST(ColumnsInLine, CountCharactersAfterTheLead) {
  struct Case {
    const char* name;
    std::string line;  // as left-justified
    std::size_t lead;
    std::size_t at, size;  // the entry, in bytes of `line`
    std::optional<Columns> columns;
  };
  // Columns start at 1 and include the last one. In "\xC3\xA9 log" the entry begins at byte 3, but
  // the two-byte character takes one column and the blank another, so "log" is 3 to 5. With a lead
  // of 4, an entry at byte 3 begins at 4 + 3 + 1 = 8.
  const Case cases[] = {
      {"ascii", "p1 log factor", 0, 3, 3, Columns{4, 6}},
      {"after the lead", "p1 log factor", 4, 3, 3, Columns{8, 10}},
      {"after a two-byte character", "\xC3\xA9 log", 0, 3, 3, Columns{3, 5}},
      {"a four-byte character in the entry", "p \xF0\x9F\x98\x80x", 0, 2, 5, Columns{3, 4}},
      {"a stray continuing byte alone", "log \xB0 factor", 0, 4, 1, std::nullopt},
      {"a stray continuing byte before the entry", "log\xB0 factor", 0, 5, 6, Columns{5, 10}},
      {"empty", "log", 0, 1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The entry must be a view into this same text, since its place is worked out from where it
    // lies in memory.
    const std::string_view line(c.line);
    EXPECT_EQ(columns_in_line(line, c.lead, line.substr(c.at, c.size)), c.columns) << c.name;
  }
  // Two strings with equal content but separate storage: comparing content would find "a" at
  // column 1, while the rule is that a view from elsewhere has no columns.
  const std::string line = "abc";
  const std::string other = "abc";
  EXPECT_EQ(columns_in_line(line, 0, std::string_view(other).substr(0, 1)), std::nullopt) << "a view of another text";
}

}  // namespace
}  // namespace vcost
