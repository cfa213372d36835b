// Lines and columns as the reader counts them (from 1, a character being a
// UTF-8 sequence) turned into the protocol's positions (from 0, in UTF-16
// code units of the line's text).
#include "lsp/positions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vcost::lsp {
namespace {

using nlohmann::json;

json range(long long l0, long long c0, long long l1, long long c1) {
  return {{"start", position(l0, c0)}, {"end", position(l1, c1)}};
}

TEST(Positions, LinesOfAText) {
  const LineIndex index("vcf\r\n* control data\nlast");
  EXPECT_EQ(index.count(), 3);
  EXPECT_EQ(index.line(0), "vcf") << "the CR of a CR LF is no character of the line";
  EXPECT_EQ(index.line(1), "* control data");
  EXPECT_EQ(index.line(2), "last");
  EXPECT_EQ(index.line(7), "last") << "a line beyond the text is the last";
  EXPECT_EQ(LineIndex("").count(), 1);
  EXPECT_EQ(LineIndex("a\n").line(1), "");
}

TEST(Positions, RangesOfEntriesAndLines) {
  // e-acute: two bytes, one character, one UTF-16 unit; the emoji: four
  // bytes, one character, two units (a surrogate pair).
  const std::string text =
      "14 24 4 0 2\n"
      "h\xc3\xa9" "1   log  factor  hkk\n"
      "\xf0\x9f\x98\x80" "x\thkk\r\n"
      "b\x80" "ad\n";
  const LineIndex index(text);
  const struct {
    const char* what;
    long long line;
    std::optional<Columns> columns;
    json expected;
  } cases[] = {
      {"one character of an ASCII line", 0, Columns{7, 7}, range(0, 6, 0, 7)},
      {"the whole line", 0, std::nullopt, range(0, 0, 0, 11)},
      {"after a two-byte character: units are characters", 1, Columns{20, 22}, range(1, 19, 1, 22)},
      {"after a character beyond the basic plane: one more unit", 2, Columns{4, 6}, range(2, 4, 2, 7)},
      {"the whole line of a CR LF, in units", 2, std::nullopt, range(2, 0, 2, 7)},
      {"an insertion before a column", 0, Columns{3, 2}, range(0, 2, 0, 2)},
      {"an insertion at the end of the line", 0, Columns{12, 11}, range(0, 11, 0, 11)},
      {"columns beyond the line stop at its end", 0, Columns{11, 40}, range(0, 10, 0, 11)},
      {"a stray continuation byte belongs to the character before it", 3, Columns{2, 3}, range(3, 1, 3, 3)},
      {"a line after the last stands on the last", 9, std::nullopt, range(4, 0, 4, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(text_range(&index, c.line, c.columns), c.expected) << c.what;
}

TEST(Positions, WithoutTheTextAColumnIsOneUnit) {
  EXPECT_EQ(text_range(nullptr, 4, Columns{7, 9}), range(4, 6, 4, 9));
  EXPECT_EQ(text_range(nullptr, 4, Columns{7, 6}), range(4, 6, 4, 6));
  EXPECT_EQ(text_range(nullptr, 4, std::nullopt), range(4, 0, 5, 0)) << "the whole line runs to the next";
}

TEST(Positions, RangesTouch) {
  const struct {
    json a, b;
    bool touch;
  } cases[] = {
      {range(3, 6, 3, 7), range(3, 6, 3, 6), true},    // a cursor before the entry
      {range(3, 6, 3, 7), range(3, 7, 3, 7), true},    // and after it
      {range(3, 6, 3, 7), range(3, 8, 3, 8), false},
      {range(3, 6, 3, 7), range(0, 0, 9, 0), true},    // a selection around it
      {range(3, 6, 3, 7), range(2, 0, 2, 40), false},  // another line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ranges_touch(c.a, c.b), c.touch) << c.a << " " << c.b;
    EXPECT_EQ(ranges_touch(c.b, c.a), c.touch) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace vcost::lsp
