/*
 * Checks the text helpers that join command-line arguments, shield blanks inside quotes, change
 * letter case, look names up in a list, quote file names and drop comments. Several of them edit
 * their argument in place, so the tests pass a local copy or view and look at it after the call.
 * The larger tables run as parameterized suites: a case struct holds input and expected result,
 * the fixture hands it over through GetParam(), and the struct's name field becomes part of the
 * test name.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vcost {
namespace {

// ------------------------------------------------------------------ command_line_text

std::string capture(std::vector<std::string> args, std::size_t limit = 300) {
  // The program name fills argv[0] and does not appear in the result, so an empty argument list
  // gives an empty text.
  std::vector<const char*> argv{"vcost_mx"};
  // Bound by reference because argv keeps the c_str() pointers: a copy would be destroyed after
  // each pass and leave them dangling.
  for (const auto& a : args) argv.push_back(a.c_str());
  return command_line_text(static_cast<int>(argv.size()), argv.data(), limit);
}

struct CaptureCase {
  // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> args;
  std::string expected;
};

class Pgetcl : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(Pgetcl, JoinsArguments) { EXPECT_EQ(capture(GetParam().args), GetParam().expected); }

// Arguments lose their outer blanks, get double quotes if a blank remains inside and no quote
// opens them, and are joined by one blank. An empty argument still brings its separator, hence two
// blanks between a and b. In the indented case the argument is 7 long and its text 5, so 2 blanks
// of padding and the separator make 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pgetcl,
    ::testing::Values(
        CaptureCase{"plain", {"case", "10", "4", "0.5"}, "case 10 4 0.5"},
        CaptureCase{"none", {}, ""},
        CaptureCase{"blank_quoted", {"my case", "1"}, "\"my case\" 1"},
        CaptureCase{"leading_blanks_dropped", {"  my case  "}, "\"my case\""},
        CaptureCase{"trailing_blanks_only", {"case  ", "2"}, "case 2"},
        CaptureCase{"already_quoted", {"'my case'", "2"}, "'my case' 2"},
        // The length before left-justification is kept, so the two dropped
        // blanks come back as padding after the argument.
        CaptureCase{"already_quoted_indented", {"  \"a b\"", "2"}, "\"a b\"   2"},
        CaptureCase{"empty_argument", {"a", "", "b"}, "a  b"},
        CaptureCase{"twelve_keep_ten", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
                    "1 2 3 4 5 6 7 8 9 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PgetclLimits, ArgumentCutAt256AndTargetAtLimit) {
  EXPECT_EQ(capture({std::string(300, 'x'), "y"}), std::string(256, 'x') + " y");
  // Quoting a 256-character argument loses the closing quote to the cut.
  std::string spaced = "a " + std::string(254, 'b');
  // The opening quote takes one of the 256 places, leaving 255 for the argument: its last b is
  // lost along with the closing quote.
  EXPECT_EQ(capture({spaced}), "\"" + spaced.substr(0, 255));
  // The limit applies to the joined text, not to whole arguments: "abcdef gh" has 9 characters and
  // loses its last one at 8.
  EXPECT_EQ(capture({"abcdef", "gh"}, 8), "abcdef g");
  EXPECT_EQ(capture({"abcdef", "gh"}, 4), "abcd");
}

// -------------------------------------------------------- protect_quoted_blanks, blank_every

struct QuoteCase {
  const char* name;
  std::string in;
  std::string protected_form;  // after protect_quoted_blanks, with '~' for the protected blank
};

class Spacesub : public ::testing::TestWithParam<QuoteCase> {};

// Makes protected blanks tell apart from plain ones in the expected strings; this works as long as
// no input holds a '~' of its own.
std::string shown(std::string s) {
  for (char& c : s) {
    if (c == kProtectedBlank) c = '~';
  }
  return s;
}

TEST_P(Spacesub, ProtectsQuotedBlanks) {
  std::string s = GetParam().in;
  protect_quoted_blanks(s);
  EXPECT_EQ(shown(s), GetParam().protected_form);
}

// Each quote that opens or closes turns into a plain blank, so the length stays the same. Either
// kind of quote closes the other. An unclosed quote protects up to the last character that is not
// a blank, leaving the trailing blanks plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spacesub,
    ::testing::Values(QuoteCase{"two_inner_blanks", "f \"my  name\" x", "f  my~~name  x"},
                      QuoteCase{"single_quotes", "'a b' 'c d'", " a~b   c~d "},
                      QuoteCase{"mixed_quotes_close", "'a b\" c", " a~b  c"},
                      QuoteCase{"unclosed", "x 'a b c  ", "x  a~b~c  "},
                      QuoteCase{"tab_and_comma_stay", "'a\t,b'", " a\t,b "},
                      QuoteCase{"no_quotes", "a b c", "a b c"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the blanks come back: the quotes were overwritten and remain as blanks at both ends.
TEST(Remchar, UndoesSpacesubForBlanks) {
  std::string s = "\"my  file name.dat\"";
  protect_quoted_blanks(s);
  blank_every(s, kProtectedBlank);
  EXPECT_EQ(s, " my  file name.dat ");
  std::string t = "axbxc";
  blank_every(t, 'x');
  EXPECT_EQ(t, "a b c");
}

TEST(Case, OnlyAsciiLettersChange) {
  // The byte \xc9 lies outside ASCII and must survive both conversions. The blank after it also
  // ends the hex escape.
  std::string s = "AbC-xYz\xc9 Q";
  to_lower_ascii(s);
  EXPECT_EQ(s, "abc-xyz\xc9 q");
  to_upper_ascii(s);
  EXPECT_EQ(s, "ABC-XYZ\xc9 Q");
}

// ------------------------------------------------------------------ find_name_from

TEST(Which1, SearchesFromHintThenForwardThenBackward) {
  // Positions count from 1. "beta" stands at 2 and 4, so the index found reveals the order of the
  // search.
  const std::vector<std::string> list{"alpha", "beta", "gamma", "beta"};
  int hint = 3;
  int index = 0;
  std::string name = "BETA";
  // A return of 0 means found. The name is lower-cased in place before it is compared, which the
  // caller sees afterwards.
  EXPECT_EQ(find_name_from(list, hint, name, index), 0);
  EXPECT_EQ(index, 4);  // forward from the hint first
  EXPECT_EQ(name, "beta");
  hint = 3;
  name = "alpha";
  EXPECT_EQ(find_name_from(list, hint, name, index), 0);
  EXPECT_EQ(index, 1);
  // The entry at the hint itself is tried first, so "beta" is found at 2 and not at 4.
  hint = 2;
  name = "beta  ";  // trailing blanks are padding
  EXPECT_EQ(find_name_from(list, hint, name, index), 0);
  EXPECT_EQ(index, 2);
}

TEST(Which1, ResetsHintAndFailsCleanly) {
  const std::vector<std::string> list{"a", "b", "c"};
  // Beyond the three entries, so the hint is set to 1 in the caller's variable and the search
  // starts there; the negative hint below is treated alike.
  int hint = 5;
  int index = 0;
  std::string name = "c";
  EXPECT_EQ(find_name_from(list, hint, name, index), 0);
  EXPECT_EQ(hint, 1);
  EXPECT_EQ(index, 3);
  hint = -2;
  name = "zz";
  EXPECT_EQ(find_name_from(list, hint, name, index), 1);
  EXPECT_EQ(hint, 1);
  // A failed search overwrites the earlier 3 with 1. Since 1 is also a valid position, only the
  // return value tells failure from success.
  EXPECT_EQ(index, 1);
  const std::vector<std::string> upper{"ABC"};
  name = "abc";
  EXPECT_EQ(find_name_from(upper, hint, name, index), 1);  // entries are not lower-cased
  const std::vector<std::string> empty;
  EXPECT_EQ(find_name_from(empty, hint, name, index), 1);
  // A longer name does not match an entry that is merely its first twelve characters.
  const std::vector<std::string> twelve{"abcdefghijkl"};
  name = "abcdefghijklmnopqrst";
  EXPECT_EQ(find_name_from(twelve, hint, name, index), 1);
}

// ---------------------------------------------------------------- quoted_file_name

TEST(Addquote, QuotesOnlyNamesWithBlanks) {
  EXPECT_EQ(quoted_file_name("case.vrn"), "case.vrn");
  // Trailing blanks count as padding and are dropped before the test for blanks; a leading blank,
  // as below, belongs to the name and calls for quotes.
  EXPECT_EQ(quoted_file_name("case.vrn   "), "case.vrn");
  EXPECT_EQ(quoted_file_name("my case.vrn"), "\"my case.vrn\"");
  EXPECT_EQ(quoted_file_name(" case.vrn"), "\" case.vrn\"");
  EXPECT_EQ(quoted_file_name(""), "");
}

// ---------------------------------------------------------------- is_skipped_line

struct SkipCase {
  const char* name;
  std::string line;
  bool skipped;
  std::string kept;  // the line as read on when not skipped
};

class Skipline : public ::testing::TestWithParam<SkipCase> {};

TEST_P(Skipline, SkipsOrCutsComments) {
  // The view is narrowed by the call itself, while the text stays in the parameter, which outlives
  // the test body.
  std::string_view v = GetParam().line;
  EXPECT_EQ(is_skipped_line(v), GetParam().skipped);
  if (!GetParam().skipped) {
    EXPECT_EQ(v, GetParam().kept);
  }
}

// A '#' starts a comment only at the start of the text or after a blank or tab, and outside
// quotes. Blanks before it are dropped but a tab is kept, so a line of a tab and a comment is not
// skipped. Unlike in protect_quoted_blanks, a double quote does not close a single one: in 'a" #b
// the '#' is still quoted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Skipline,
    ::testing::Values(SkipCase{"empty", "", true, ""}, SkipCase{"blanks", "     ", true, ""},
                      SkipCase{"hash_first", "# note", true, ""}, SkipCase{"hash_after_blanks", "     #x", true, ""},
                      SkipCase{"plus_plus", "  ++option(x)", true, ""},
                      SkipCase{"single_plus", "+ 1", false, "+ 1"},
                      SkipCase{"left_justified", "   a b", false, "a b"},
                      SkipCase{"trailing_comment", "a b # note", false, "a b"},
                      SkipCase{"comment_after_tab", "a\t# note", false, "a\t"},
                      SkipCase{"hash_in_word", "a b#note", false, "a b#note"},
                      SkipCase{"hash_in_double_quotes", "\"my #1 file\" 2", false, "\"my #1 file\" 2"},
                      SkipCase{"hash_in_single_quotes", "'my #1' # c", false, "'my #1'"},
                      SkipCase{"quote_kinds_independent", "'a\" #b", false, "'a\" #b"},
                      SkipCase{"tab_is_not_blank", "\t# note", false, "\t"},
                      SkipCase{"first_comment_wins", "a # b # c", false, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vcost
