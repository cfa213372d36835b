/*
 * Checks the ways a line is cut into pieces. Fields end at blanks, tabs and commas, and are found
 * by split_line_fields, count_fields and LineFields; words end at blanks and tabs alone and are
 * found one at a time by next_word. Positions are one-based and include both ends. Hand-written
 * cases fix the rules, and random lines are then compared with a plain walk over the characters.
 */
#include "text/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vcost {
namespace {

using Span = std::pair<int, int>;

// Turns the positions into pairs, which compare with == and print readably in a failure.
std::vector<Span> spans(std::span<const FieldPos> pos) {
  std::vector<Span> out;
  for (const FieldPos& p : pos) out.emplace_back(p.left, p.right);
  return out;
}

struct SplitCase {
  const char* name;
  std::string line;
  int nwanted;
  // 0 when the fields wanted were found, 1 when the line has too few. A line without any field
  // gives 1 even when none is wanted.
  int status;
  std::vector<Span> found;  // the positions set (the rest stay untouched)
};

class Linspl : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Linspl, FindsFieldsAndStatus) {
  const SplitCase& c = GetParam();
  std::array<FieldPos, 8> pos{};
  // The marker shows which positions were written. All eight are compared, so a write past the
  // fields found fails too: four wanted of "a b c d e f" must leave the fifth at -1.
  pos.fill({-1, -1});
  EXPECT_EQ(split_line_fields(c.nwanted, c.line, pos), c.status);
  std::vector<Span> expected = c.found;
  expected.resize(pos.size(), {-1, -1});
  EXPECT_EQ(spans(pos), expected);
}

// A run of separators counts as one, so "a , b" has fields at 1 and 5 with no empty field between.
// Quotes protect nothing: "'a b'" splits at its blank into 1-2 and 4-5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Linspl,
    ::testing::Values(
        SplitCase{"three_of_three", "  alpha,beta\tgamma", 3, 0, {{3, 7}, {9, 12}, {14, 18}}},
        SplitCase{"four_of_three", "  alpha,beta\tgamma", 4, 1, {{3, 7}, {9, 12}, {14, 18}}},
        SplitCase{"blank_line_none_wanted", "     ", 0, 1, {}},
        SplitCase{"empty_line", "", 1, 1, {}},
        SplitCase{"none_wanted", "a", 0, 0, {}},
        SplitCase{"double_comma", "a,,b", 2, 0, {{1, 1}, {4, 4}}},
        SplitCase{"spaced_comma", "a , b", 2, 0, {{1, 1}, {5, 5}}},
        SplitCase{"fewer_looked_at", "a b c d e f", 4, 0, {{1, 1}, {3, 3}, {5, 5}, {7, 7}}},
        SplitCase{"trailing_blanks", "ab   ", 1, 0, {{1, 2}}},
        SplitCase{"trailing_tab_is_no_field", "ab\t", 2, 1, {{1, 2}}},
        SplitCase{"quotes_plain", "'a b'", 2, 0, {{1, 2}, {4, 5}}},
        SplitCase{"protected_blank_joins", "a\xd3" "b c", 2, 0, {{1, 3}, {5, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Separators alone make no field, and a run of them parts two fields just once.
TEST(CountFields, CountsEveryField) {
  EXPECT_EQ(count_fields(""), 0);
  EXPECT_EQ(count_fields("   "), 0);
  EXPECT_EQ(count_fields(" ,\t, "), 0);
  EXPECT_EQ(count_fields("a,,b c\t d"), 4);
}

// Of the 70 fields, "f0" to "f69", all are counted but only the first 64 keep their positions.
// Access is one-based, so field 64 is "f63".
TEST(LineFieldsTest, KeepsPositionsAndCountsBeyondCapacity) {
  std::string line;
  for (int k = 0; k < 70; ++k) line += "f" + std::to_string(k) + " ";
  LineFields f(line);
  EXPECT_EQ(f.count(), 70);
  EXPECT_EQ(f[1], "f0");
  EXPECT_EQ(f[LineFields::kCapacity], "f63");
  // A new split replaces the count and positions of the one before.
  f.split("  x,y ");
  EXPECT_EQ(f.count(), 2);
  EXPECT_EQ(f[2], "y");
  EXPECT_EQ(f.pos(1).left, 3);
  f.split("   ");
  EXPECT_EQ(f.count(), 0);
}

// Every line of random separators and other characters, of every length
// around the sixteen characters looked at at once and the sixty-four taken
// as one mask, split as a plain walk over its characters splits it.
TEST(LineFieldsTest, SplitsAsAPlainWalkDoes) {
  // The zero byte is added as a character, since one inside the literal would end the string
  // there.
  const std::string alphabet = std::string(" \t,ab1.-") + '\xff' + '\x80' + '\0';
  std::mt19937 random(11);
  LineFields f;
  for (int k = 0; k < 20000; ++k) {
    std::string line(random() % 100, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    std::vector<FieldPos> expected;
    std::size_t len = line.size();
    while (len > 0 && line[len - 1] == ' ') --len;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    for (std::size_t i = 0; i < len;) {
      if (separator(line[i])) {
        ++i;
        continue;
      }
      const std::size_t first = i;
      while (i < len && !separator(line[i])) ++i;
      // `first` is zero-based and `i` is one past the end, which is already the one-based last
      // column. Characters 2 to 6 give {3, 7}.
      expected.push_back({static_cast<int>(first + 1), static_cast<int>(i)});
    }
    f.split(line);
    ASSERT_EQ(f.count(), static_cast<int>(expected.size())) << line;
    // The count covers all fields, but positions may be asked for only up to the capacity.
    for (std::size_t j = 0; j < expected.size() && j < LineFields::kCapacity; ++j) {
      ASSERT_EQ(f.pos(static_cast<int>(j + 1)).left, expected[j].left) << line;
      ASSERT_EQ(f.pos(static_cast<int>(j + 1)).right, expected[j].right) << line;
    }
  }
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  // For a line of blanks find_last_not_of gives npos, and adding 1 wraps it to 0, a length of
  // nothing.
  int len = static_cast<int>(line.find_last_not_of(' ') + 1);
  int left = 0;
  int right = 0;
  for (;;) {
    // `right` carries the place from call to call: the search goes on after it, from 0 at the
    // start. `left` comes back as 0 when no word remains.
    EXPECT_EQ(next_word(line, len, left, right), 0);
    if (left == 0) break;
    out.push_back(line.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1)));
    // Ends the loop should next_word fail to move on.
    if (out.size() > 20) break;
  }
  return out;
}

// A comma belongs to the word here, so "a,b" stays whole where the field functions would split it.
TEST(Getint, WordsSeparatedByBlanksAndTabsOnly) {
  EXPECT_EQ(words("2.0 * par1 + 3.0 * par2"),
            (std::vector<std::string>{"2.0", "*", "par1", "+", "3.0", "*", "par2"}));
  EXPECT_EQ(words("a,b c"), (std::vector<std::string>{"a,b", "c"}));
  EXPECT_EQ(words("  x\t\ty  "), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(words("x\t"), (std::vector<std::string>{"x"}));
}

// Random lines of blanks, tabs and other characters, of every length around
// the sixteen characters looked at at once, and every length given for them:
// the words are those of a plain walk over the characters.
TEST(Getint, WordsAsAPlainWalkFindsThem) {
  const std::string alphabet = std::string(" \t,a1(") + '\xff' + '\0';
  std::mt19937 random(12);
  for (int k = 0; k < 20000; ++k) {
    std::string line(random() % 60, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    // Goes up to two past the end of the line, so lengths beyond the text are tried too; the walk
    // below holds them to the text.
    const int len = static_cast<int>(random() % (line.size() + 3));
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const std::size_t n = std::min(line.size(), static_cast<std::size_t>(len));
    std::vector<std::pair<int, int>> expected;
    for (std::size_t i = 0; i < n;) {
      if (blank(line[i])) {
        ++i;
        continue;
      }
      const std::size_t first = i;
      while (i < n && !blank(line[i])) ++i;
      expected.emplace_back(static_cast<int>(first + 1), static_cast<int>(i));
    }
    std::vector<std::pair<int, int>> found;
    int left = 0;
    int right = 0;
    for (;;) {
      next_word(line, len, left, right);
      if (left == 0) break;
      found.emplace_back(left, right);
    }
    ASSERT_EQ(found, expected) << line << " (length " << len << ")";
  }
}

TEST(Getint, NoWordLeft) {
  int left = 9;
  // The search starts after character 3, the last one. The stale 9 in `left` must be replaced by
  // 0.
  int right = 3;
  EXPECT_EQ(next_word("abc", 3, left, right), 0);
  EXPECT_EQ(left, 0);
  right = 0;
  EXPECT_EQ(next_word("abc", 0, left, right), 0);
  EXPECT_EQ(left, 0);
  right = 0;
  EXPECT_EQ(next_word("abc", 50, left, right), 0);  // a length past the text is held to it
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 3);
}

}  // namespace
}  // namespace vcost
