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

// Expected ranges are built through the library's own position(), with lines and columns from 0
// and the end exclusive, so a case states numbers and not key names.
json range(long long l0, long long c0, long long l1, long long c1) {
  return {{"start", position(l0, c0)}, {"end", position(l1, c1)}};
}

// The sample's lines start at bytes 0, 5 and 20: "vcf" with its CR LF takes five bytes, and "*
// control data" with its LF takes fifteen.
TEST(Positions, LinesOfAText) {
  const LineIndex index("vcf\r\n* control data\nlast");
  EXPECT_EQ(index.count(), 3);
  EXPECT_EQ(index.line(0), "vcf") << "the CR of a CR LF is no character of the line";
  EXPECT_EQ(index.line(1), "* control data");
  EXPECT_EQ(index.line(2), "last");
  EXPECT_EQ(index.line(7), "last") << "a line beyond the text is the last";
  // A text has at least one line. An empty text is one empty line, and a closing LF opens another
  // empty line after it, which is where a cursor at the very end stands.
  EXPECT_EQ(LineIndex("").count(), 1);
  EXPECT_EQ(LineIndex("a\n").line(1), "");
}

// Some literals are split because a hex escape takes in as many hex digits as follow it: without
// the break, "\xa9" "1" and "\x80" "ad" would each run on into the next characters.
TEST(Positions, RangesOfEntriesAndLines) {
  // e-acute: two bytes, one character, one UTF-16 unit; the emoji: four
  // bytes, one character, two units (a surrogate pair).
  const std::string text =
      "14 24 4 0 2\n"
      "h\xc3\xa9" "1   log  factor  hkk\n"
      "\xf0\x9f\x98\x80" "x\thkk\r\n"
      "b\x80" "ad\n";
  const LineIndex index(text);
  // Lines here already count from 0, while columns count from 1 and include the last one. Columns
  // 7 to 7 therefore become units 6 to 7, and a last column one below the first, as in 3 and 2, is
  // an empty range at unit 2.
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

// Ranges that share only an end point touch. A cursor at 7 meets an entry spanning 6 to 7, and one
// at 8 does not.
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
  // Both orders are tried, since the answer must not depend on which range is the cursor and which
  // the entry.
  for (const auto& c : cases) {
    EXPECT_EQ(ranges_touch(c.a, c.b), c.touch) << c.a << " " << c.b;
    EXPECT_EQ(ranges_touch(c.b, c.a), c.touch) << c.b << " " << c.a;
  }
}

Range span(long long l0, long long c0, long long l1, long long c1) { return {{l0, c0}, {l1, c1}}; }

// The lines found again from scratch: what an index kept up to date by
// changes must equal.
void expect_same_lines(const LineIndex& kept, const std::string& text, const char* what) {
  // An ASSERT here leaves only this helper, so the calling test goes on with its next check.
  // Comparing the counts first keeps the loop from asking for lines that one of the two indexes
  // lacks.
  const LineIndex fresh(text);
  ASSERT_EQ(kept.count(), fresh.count()) << what;
  // The loop runs one step past the last line on purpose, so the value kept for the line after the
  // end is compared as well.
  for (long long i = 0; i <= fresh.count(); ++i) EXPECT_EQ(kept.line_start(i), fresh.line_start(i)) << what << " line " << i;
}

// The second line starts at byte 4: e-acute fills bytes 4 and 5, the emoji 6 to 9, and z is byte
// 10. Unit 3 of that line in UTF-16 and byte 6 in UTF-8 both lead to offset 10.
TEST(Positions, ProtocolPositionsToOffsetsAndBack) {
  // e-acute: two bytes, one UTF-16 unit; the emoji: four bytes, two units.
  const std::string text = "ab\r\n\xc3\xa9\xf0\x9f\x98\x80z\nlast";
  const LineIndex index(text);
  const struct {
    const char* what;
    Position at;
    PositionEncoding encoding;
    std::size_t offset;
    // False where the position was moved to a valid place: unit 2 lies inside the pair and gives
    // offset 10, which is the offset of unit 3, so the way back cannot return the 2.
    bool back;  // the offset's position is `at` again
  } cases[] = {
      {"the start", {0, 0}, PositionEncoding::utf16, 0, true},
      {"beyond a line's text: before its CR LF", {0, 9}, PositionEncoding::utf16, 2, false},
      {"after a two-byte character", {1, 1}, PositionEncoding::utf16, 6, true},
      {"after a surrogate pair", {1, 3}, PositionEncoding::utf16, 10, true},
      {"inside a surrogate pair: after it", {1, 2}, PositionEncoding::utf16, 10, false},
      {"bytes in UTF-8", {1, 6}, PositionEncoding::utf8, 10, true},
      {"the end of the last line", {2, 4}, PositionEncoding::utf16, text.size(), true},
      {"a line beyond the last: the end of the text", {7, 0}, PositionEncoding::utf16, text.size(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offset_of(index, c.at, c.encoding), c.offset) << c.what;
    if (c.back) {
      EXPECT_EQ(position_of(index, c.offset, c.encoding), c.at) << c.what << ": and back";
    }
  }
}

TEST(Positions, ChangesAppliedToATextAndItsLines) {
  const std::string text = "vcf\n* control data\nrestart estimation\n";
  // The k is unit 3 of its line in UTF-16 but byte 5 in UTF-8, so two cases make the same edit
  // with different numbers.
  const std::string astral = "h\xf0\x9f\x98\x80k\nx\n";
  const struct {
    const char* what;
    std::string text;
    std::optional<Range> range;
    std::string new_text;
    PositionEncoding encoding;
    std::string expected;
  } cases[] = {
      {"one character typed", text, span(0, 3, 0, 3), "!", PositionEncoding::utf16,
       "vcf!\n* control data\nrestart estimation\n"},
      {"a range crossing lines replaced by lines", text, span(0, 1, 2, 7), "x\ny\nz", PositionEncoding::utf16,
       "vx\ny\nz estimation\n"},
      {"a line feed deleted: two lines become one", text, span(0, 3, 1, 0), "", PositionEncoding::utf16,
       "vcf* control data\nrestart estimation\n"},
      {"after a character beyond the basic plane (two units)", astral, span(0, 3, 0, 4), "K",
       PositionEncoding::utf16, "h\xf0\x9f\x98\x80K\nx\n"},
      {"the same in UTF-8 (four bytes)", astral, span(0, 5, 0, 6), "K", PositionEncoding::utf8,
       "h\xf0\x9f\x98\x80K\nx\n"},
      {"an astral character inserted", "ab\n", span(0, 1, 0, 1), "\xf0\x9f\x98\x80\n", PositionEncoding::utf16,
       "a\xf0\x9f\x98\x80\nb\n"},
      {"at the end of the text", text, span(3, 0, 3, 0), "* parameter groups\n", PositionEncoding::utf16,
       text + "* parameter groups\n"},
      {"a range beyond the end stands at the end", "ab", span(0, 2, 5, 0), "c", PositionEncoding::utf16, "abc"},
      {"an end before the start: an insertion", "abcd", span(0, 3, 0, 1), "X", PositionEncoding::utf16, "abcXd"},
      {"without a range: the whole text", text, std::nullopt, "new\ntext", PositionEncoding::utf16, "new\ntext"},
  };
  // The index is built on the text before the change and then handed over together with it, since
  // apply_change has to bring both to the new state.
  for (const auto& c : cases) {
    std::string edited = c.text;
    LineIndex index(edited);
    apply_change(edited, index, c.range, c.new_text, c.encoding);
    EXPECT_EQ(edited, c.expected) << c.what;
    expect_same_lines(index, edited, c.what);
    // Equal line starts do not prove that the right characters are found through them, so the last
    // line is also read through the kept index and compared with a fresh one.
    EXPECT_EQ(index.line(index.count() - 1), LineIndex(edited).line(LineIndex(edited).count() - 1)) << c.what;
  }
}

// One text and one index live through the whole loop, so a small slip in updating the lines would
// carry into later rounds and show there.
TEST(Positions, ManyChangesKeepTheLines) {
  // Typing a line at a time and deleting it again, as an editor sends it.
  std::string text = "a\nb\n";
  LineIndex index(text);
  for (int i = 0; i < 50; ++i) {
    apply_change(text, index, span(1, 0, 1, 0), "line " + std::to_string(i) + "\n", PositionEncoding::utf16);
    if (i % 3 == 0) apply_change(text, index, span(1, 0, 2, 0), "", PositionEncoding::utf16);
    expect_same_lines(index, text, "after a change");
  }
  // Fifty lines are typed and 17 deleted again (i = 0, 3, ... 48), which leaves 33. With "a", "b"
  // and the empty line after the last LF that makes 36.
  EXPECT_EQ(index.count(), 36);
}

}  // namespace
}  // namespace vcost::lsp
