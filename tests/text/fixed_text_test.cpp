// The small text rules every module shares: trimming, ASCII classes and
// letter case.
#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vcost {
namespace {

TEST(Trim, OnlyTheBlankByDefault) {
  const struct {
    std::string_view text, left, right;
  } cases[] = {
      {"  ab c  ", "ab c  ", "  ab c"},
      {"\tab\t", "\tab\t", "\tab\t"},  // a tab is no blank
      {"    ", "", ""},
      {"", "", ""},
      {"x", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_left(c.text), c.left) << '"' << c.text << '"';
    EXPECT_EQ(trim_right(c.text), c.right) << '"' << c.text << '"';
    // The trimmed length still counts leading blanks: "  ab c  " gives 6.
    EXPECT_EQ(trimmed_length(c.text), c.right.size()) << '"' << c.text << '"';
  }
}

// The characters given replace the blank rather than add to it, so with none given "  x  " stays
// whole. Trimming stops at the first character outside the set: the final "\r" shields the tab
// before it when only blank and tab are given.
TEST(Trim, TheCharactersGiven) {
  const struct {
    std::string_view text, blanks, left, right;
  } cases[] = {
      {" \t a b \t\r", " \t", "a b \t\r", " \t a b \t\r"},
      {" \t a b \t\r", " \t\r", "a b \t\r", " \t a b"},
      {"\r\r5\r\r", "\r", "5\r\r", "\r\r5"},
      {" \t\t ", " \t", "", ""},
      {"", " \t", "", ""},
      {"  x  ", "", "  x  ", "  x  "},  // nothing to trim
      {"--x--", "-", "x--", "--x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_left(c.text, c.blanks), c.left) << '"' << c.text << "\" by \"" << c.blanks << '"';
    EXPECT_EQ(trim_right(c.text, c.blanks), c.right) << '"' << c.text << "\" by \"" << c.blanks << '"';
  }
}

TEST(AsciiClasses, ExactlyTheAsciiDigitsAndLetters) {
  const std::string_view digits = "0123456789";
  const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Takes in the bytes above 127, which are negative where char is signed.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(is_ascii_digit(c), digits.find(c) != std::string_view::npos) << b;
    EXPECT_EQ(is_ascii_letter(c), letters.find(c) != std::string_view::npos) << b;
    const std::size_t upper = letters.substr(0, 26).find(c);
    // Each small letter stands 26 places after its capital: "C" at 2 gives letters[28], "c".
    EXPECT_EQ(lower_ascii(c), upper != std::string_view::npos ? letters[26 + upper] : c) << b;
  }
}

TEST(CaseBlind, EqualIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(equal_ignoring_case("Content-Length", "content-length"));
  EXPECT_TRUE(equal_ignoring_case("", ""));
  EXPECT_FALSE(equal_ignoring_case("file", "files"));
  // These pairs, like "A" and "a", differ only in the bit 0x20, so a comparison that masked that
  // bit everywhere would wrongly call them equal.
  EXPECT_FALSE(equal_ignoring_case("a[", "A{"));         // "[" and "{" are no letters
  EXPECT_FALSE(equal_ignoring_case("\xc9", "\xe9"));     // nor is any byte beyond ASCII
  EXPECT_TRUE(starts_with("//server/share", "//"));
  EXPECT_FALSE(starts_with("/", "//"));
}

}  // namespace
}  // namespace vcost
