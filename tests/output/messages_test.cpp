/*
 * Checks how messages are laid out: broken into lines of at most 78 characters after a leading
 * blank, framed as an error block, or printed plainly below an empty line. The output goes to a
 * string stream and is compared whole, so blanks and line ends count too. The wrapping texts are
 * built with blanks at known positions, and the expected lines are cut from those same texts.
 */
#include "output/messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vcost {
namespace {

std::string wrapped(const std::string& text) {
  std::ostringstream out;
  write_wrapped(text, out);
  return out.str();
}

// Positions count from 1, as columns do, so each must lie between 1 and `length`; a 0 would wrap
// round and write outside the string.
std::string with_blanks_at(std::size_t length, std::initializer_list<std::size_t> blanks) {
  std::string s(length, 'x');
  for (std::size_t p : blanks) s[p - 1] = ' ';
  return s;
}

struct WrapCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // without the leading blank
  // Found by GoogleTest when it prints a parameter, so a failure shows the case's name.
  friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksLikeTheFormat) {
  const WrapCase& c = GetParam();
  std::string want;
  for (const auto& l : c.lines) want += " " + l + "\n";
  EXPECT_EQ(wrapped(c.text), want);
}

// One character over the limit: the break comes after the blank at 40, which stays on the first
// line, giving 40 and 39 characters.
const std::string k79 = with_blanks_at(79, {40});
// Breaks at 78 and then at 100, giving lines of 78, 22 and 57 characters.
const std::string k157 = with_blanks_at(157, {78, 100});
const std::string k78blank = with_blanks_at(120, {78});

INSTANTIATE_TEST_SUITE_P(
    Wrapping, WrapTest,
    ::testing::Values(
        WrapCase{"exactly78", std::string(78, 'a'), {std::string(78, 'a')}},
        WrapCase{"blank", "   ", {""}},
        WrapCase{"empty", "", {""}},
        WrapCase{"trailing_blanks_ignored", std::string(78, 'a') + "    ", {std::string(78, 'a')}},
        WrapCase{"breaks_after_blank", k79, {k79.substr(0, 40), k79.substr(40)}},
        WrapCase{"no_blank_cuts_at_78", std::string(200, 'z'),
                 {std::string(78, 'z'), std::string(78, 'z'), std::string(44, 'z')}},
        WrapCase{"blank_at_78_used", k78blank, {k78blank.substr(0, 78), k78blank.substr(78)}},
        WrapCase{"second_search_from_the_end", k157,
                 {k157.substr(0, 78), k157.substr(78, 22), k157.substr(100)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorBlock, FramesTheMessage) {
  std::ostringstream out;
  write_error_block("Cannot allocate sufficient memory to continue execution.", out);
  const std::string stars = " " + std::string(78, '*') + "\n";
  EXPECT_EQ(out.str(), "\n" + stars + " Error condition prevents continued VCOST_MX execution:-\n\n" +
                           " Cannot allocate sufficient memory to continue execution.\n" + stars);
}

TEST(PlainMessage, EmptyLineThenText) {
  std::ostringstream out;
  write_message("NOPTMAX is set to zero.", out);
  EXPECT_EQ(out.str(), "\n NOPTMAX is set to zero.\n");
}

}  // namespace
}  // namespace vcost
