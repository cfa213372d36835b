/*
 * Runs the free-format reader on lines held in memory and checks the result, the value left in
 * each item and the number of lines taken. A table row gives the lines and a layout with one
 * letter per item; the test builds targets holding marker values, points the items at them, reads,
 * and shows the targets as text. An item that was skipped or not reached is thus seen by its
 * marker. The last test runs several reads over the same lines.
 */
#include "text/free_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vcost {
namespace {

// Lines served one by one, remembering how many were taken.
struct Lines {
  std::vector<std::string> lines;
  std::size_t next = 0;
  // The function refers back to this object and hands out views into its strings, so the object
  // must outlive the reads and `lines` must not change meanwhile. Sources made from one object
  // share `next`, so a later read goes on where the last one stopped.
  LineSource source() {
    return [this](std::string_view& line) {
      if (next >= lines.size()) return false;
      line = lines[next++];
      return true;
    };
  }
};

// Items of one test read: an integer, a real and a 12-character name, each
// starting from a marker value so that untouched items show.
struct Target {
  // The markers are values that a row can tell from what it reads; an item left empty in the input
  // must keep them.
  int i = -1;
  double r = -1.0;
  std::string name = "unset";
};

struct FreeCase {
  const char* name;
  std::vector<std::string> lines;
  std::string layout;  // one letter per item: i integer, r real, n name
  FreeReadResult result;
  std::vector<std::string> values;  // per item: the value read, shown as text
  // Shows that a read takes no more than it needs: with "1 2 3 ;junk" two integers are satisfied
  // by the first line, and the "4" after it stays.
  std::size_t lines_taken;
};

// NaN gets one spelling here, as its printed form may carry a sign. Other values have six
// decimals, so 1.5-3 shows as "0.001500".
std::string shown(double v) {
  if (std::isnan(v)) return "nan";
  std::string s = std::to_string(v);
  return s;
}

class FreeFormat : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeFormat, Reads) {
  const FreeCase& c = GetParam();
  Lines lines{c.lines};
  // Sized once, before any item is made: the items refer to these elements, and growing the vector
  // later would move them.
  std::vector<Target> targets(c.layout.size());
  std::vector<FreeItem> items;
  for (std::size_t k = 0; k < c.layout.size(); ++k) {
    switch (c.layout[k]) {
      case 'i': items.push_back(FreeItem::integer(targets[k].i)); break;
      case 'r': items.push_back(FreeItem::real(targets[k].r)); break;
      // Names are held to 12 characters, so "abcdefghijklmnop" arrives as "abcdefghijkl".
      default: items.push_back(FreeItem::text(targets[k].name, 12)); break;
    }
  }
  EXPECT_EQ(free_format_read(lines.source(), items), c.result);
  std::vector<std::string> got;
  for (std::size_t k = 0; k < c.layout.size(); ++k) {
    switch (c.layout[k]) {
      case 'i': got.push_back(std::to_string(targets[k].i)); break;
      case 'r': got.push_back(shown(targets[k].r)); break;
      default: got.push_back(targets[k].name); break;
    }
  }
  EXPECT_EQ(got, c.values);
  EXPECT_EQ(lines.next, c.lines_taken);
}

const FreeReadResult kOk = FreeReadResult::ok;
const FreeReadResult kEof = FreeReadResult::end_of_file;
const FreeReadResult kFail = FreeReadResult::failure;

// Two commas with nothing between them make an empty item, which is skipped without a failure. A
// line end before a comma joins it as one separator, so "1" then ",2" fills two items, while "1,"
// then ",3" has an empty one between. A slash ends the read successfully and leaves the remaining
// items alone. Even a read without items uses up a line.
INSTANTIATE_TEST_SUITE_P(
    Separators, FreeFormat,
    ::testing::Values(
        FreeCase{"blanks_tabs_commas", {"1 \t2.5 , abc"}, "irn", kOk, {"1", "2.500000", "abc"}, 1},
        FreeCase{"rest_of_line_ignored", {"1 2 3 ;junk", "4"}, "ii", kOk, {"1", "2"}, 1},
        FreeCase{"continues_on_next_lines", {"1", "", "   ", "2 3"}, "iii", kOk, {"1", "2", "3"}, 4},
        FreeCase{"two_commas_empty", {"1,,3"}, "iii", kOk, {"1", "-1", "3"}, 1},
        FreeCase{"comma_first_empty", {",2"}, "ii", kOk, {"-1", "2"}, 1},
        FreeCase{"commas_only", {",,,"}, "ii", kOk, {"-1", "-1"}, 1},
        FreeCase{"line_end_then_comma_is_one_separator", {"1", ",2"}, "ii", kOk, {"1", "2"}, 2},
        FreeCase{"comma_line_end_comma_is_empty", {"1,", ",3"}, "iii", kOk, {"1", "-1", "3"}, 2},
        FreeCase{"spaced_comma", {"1 , 2"}, "ii", kOk, {"1", "2"}, 1},
        FreeCase{"slash_ends_read", {"1 / 2", "3"}, "iii", kOk, {"1", "-1", "-1"}, 1},
        FreeCase{"slash_right_after_value", {"1/"}, "ii", kOk, {"1", "-1"}, 1},
        FreeCase{"slash_first", {"/"}, "i", kOk, {"-1"}, 1},
        FreeCase{"no_items_takes_a_line", {"x", "y"}, "", kOk, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// "3*7" stands for three sevens, and each copy is read by the kind of its own item: "2*5" fills an
// integer and a real. With nothing after the star, the items are skipped. Copies beyond the last
// item are dropped, but a count of zero or one too large is a failure.
INSTANTIATE_TEST_SUITE_P(
    Repeats, FreeFormat,
    ::testing::Values(
        FreeCase{"repeat_value", {"3*7"}, "iii", kOk, {"7", "7", "7"}, 1},
        FreeCase{"repeat_across_kinds", {"2*5 x"}, "irn", kOk, {"5", "5.000000", "x"}, 1},
        FreeCase{"repeat_empty", {"2* 9"}, "iii", kOk, {"-1", "-1", "9"}, 1},
        FreeCase{"repeat_empty_then_comma", {"2*,9"}, "iii", kOk, {"-1", "-1", "9"}, 1},
        FreeCase{"repeat_beyond_items", {"5*1"}, "ii", kOk, {"1", "1"}, 1},
        FreeCase{"repeat_name_quoted", {"2*'a b'"}, "nn", kOk, {"a b", "a b"}, 1},
        FreeCase{"repeat_zero_fails", {"0*1 2"}, "ii", kFail, {"-1", "-1"}, 1},
        FreeCase{"repeat_huge_fails", {"99999999999*1"}, "i", kFail, {"-1"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A sign alone may start an exponent, so 2+2 is 200. Inside quotes a doubled quote stands for one,
// separators are plain text, and a line end adds nothing: "'ab" and "cd'" make "abcd". Trailing
// blanks do not show in a name, so 'x  ' compares equal to "x".
INSTANTIATE_TEST_SUITE_P(
    Values, FreeFormat,
    ::testing::Values(
        FreeCase{"real_forms", {"1.5-3 2+2 1.5E 1d2"}, "rrrr", kOk, {"0.001500", "200.000000", "1.500000", "100.000000"}, 1},
        FreeCase{"real_words", {"-inf nan(q1)"}, "rr", kOk, {"-inf", "nan"}, 1},
        FreeCase{"quoted_doubled_quote", {"'it''s' \"say \"\"hi\"\"\""}, "nn", kOk, {"it's", "say \"hi\""}, 1},
        FreeCase{"quoted_holds_separators", {"'a,b/c;d' 1"}, "ni", kOk, {"a,b/c;d", "1"}, 1},
        FreeCase{"quoted_runs_over_lines", {"'ab", "cd' 1"}, "ni", kOk, {"abcd", "1"}, 2},
        FreeCase{"name_cut_to_width", {"abcdefghijklmnop 'x  '"}, "nn", kOk, {"abcdefghijkl", "x"}, 1},
        FreeCase{"plain_name_stops_at_slash", {"ab/cd"}, "nn", kOk, {"ab", "unset"}, 1},
        FreeCase{"integer_range", {"2147483647 -2147483648"}, "ii", kOk, {"2147483647", "-2147483648"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Items read before the fault keep their new values: "1 x" leaves 1 and the marker. In "1;2" the
// semicolon spoils the first value itself, so both markers stay. A semicolon does no harm only
// once all items are filled.
INSTANTIATE_TEST_SUITE_P(
    Faults, FreeFormat,
    ::testing::Values(
        FreeCase{"letter_in_integer", {"1 x"}, "ii", kFail, {"1", "-1"}, 1},
        FreeCase{"integer_out_of_range", {"2147483648"}, "i", kFail, {"-1"}, 1},
        FreeCase{"decimal_point_in_integer", {"1.0"}, "i", kFail, {"-1"}, 1},
        FreeCase{"bad_real", {"1.2.3"}, "r", kFail, {"-1.000000"}, 1},
        FreeCase{"semicolon_alone", {"1 ; 2"}, "ii", kFail, {"1", "-1"}, 1},
        FreeCase{"semicolon_in_value", {"1;2"}, "ii", kFail, {"-1", "-1"}, 1},
        FreeCase{"semicolon_in_name", {"ab;c"}, "n", kFail, {"unset"}, 1},
        FreeCase{"quoted_number", {"'1'"}, "i", kFail, {"-1"}, 1},
        FreeCase{"text_after_closing_quote", {"'a'b"}, "n", kFail, {"unset"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Running out of lines is told apart from a failure. Values already read remain, as the 1 and 2 of
// "1 2" for three items; a name whose quote is still open is not stored.
INSTANTIATE_TEST_SUITE_P(
    EndOfFile, FreeFormat,
    ::testing::Values(
        FreeCase{"no_lines", {}, "i", kEof, {"-1"}, 0},
        FreeCase{"only_blank_lines", {"", "  "}, "i", kEof, {"-1"}, 2},
        FreeCase{"short_of_items", {"1 2"}, "iii", kEof, {"1", "2", "-1"}, 1},
        FreeCase{"unclosed_quote", {"'abc"}, "n", kEof, {"unset"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// What is left of a line is dropped when a read ends: after the 1, the 2 and 3 are gone and the
// next read begins at 4.
TEST(FreeFormatReads, NextReadStartsOnANewLine) {
  Lines lines{{"1 2 3", "4 5", "6"}};
  int a = 0;
  int b = 0;
  EXPECT_EQ(free_format_read(lines.source(), {FreeItem::integer(a)}), FreeReadResult::ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(free_format_read(lines.source(), {FreeItem::integer(a), FreeItem::integer(b)}), FreeReadResult::ok);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(free_format_read(lines.source(), {FreeItem::integer(a)}), FreeReadResult::ok);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(free_format_read(lines.source(), {FreeItem::integer(a)}), FreeReadResult::end_of_file);
}

}  // namespace
}  // namespace vcost
