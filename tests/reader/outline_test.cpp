// The outline of a control file: its sections, where each name is defined
// and used, and the words allowed at a cursor, on one small file holding
// every kind of line that names something.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reader/outline.h"

namespace vcost {
namespace {

// Line numbers are those of the file (from 1).
constexpr std::string_view kControlFile =
    "vcf\n"                                                                       // 1
    "* control data\n"                                                            // 2
    "norestart estimation\n"                                                      // 3
    "4 4 2 2 2  nequation=1 nparsec=1\n"                                          // 4
    "1 1 single point 1 0 0\n"                                                    // 5
    "10.0 -3.0 0.3 0.03 10\n"                                                     // 6
    "10.0 10.0 0.001\n"                                                           // 7
    "0.1\n"                                                                       // 8
    "20 0.005 4 4 0.005 4\n"                                                      // 9
    "1 1 1\n"                                                                     // 10
    "* parameter groups\n"                                                        // 11
    "hk       relative 0.01  0.0  switch    2.0 parabolic\n"                     // 12
    "Recharge_Zone_North relative 0.015 0.0  switch  2.0 best_fit\n"             // 13
    "* parameter data\n"                                                          // 14
    "hk1   log    factor 12.5  0.01  1000.0  HK    1.0 0.0\n"                    // 15
    "hk2   tied   factor 8.0   0.01  1000.0  hk    1.0 0.0  # comment hk1\n"     // 16
    "  rch1  log  factor 1.5E-4 1E-6 1E-2  recharge_zone_SOUTH 1.0 0.0\n"        // 17
    "hk2   HK1\n"                                                                 // 18
    "ksum = hk1 + 2 * log(rch1)\n"                                                // 19
    "* observation groups\n"                                                      // 20
    "heads\n"                                                                     // 21
    "niveau\xC3\xA9\n"                                                            // 22
    "* observation data\n"                                                        // 23
    "h01   46.477   1.0   heads\n"                                                // 24
    "h02   43.017   1.0   HEADS\n"                                                // 25
    "h\xC3\xA9\xF0\x9F\x98\x80   1.0   1.0   niveau\xC3\xA9\n"                    // 26
    "* model command line\n"                                                      // 27
    "./run_model.sh\n"                                                            // 28
    "* model input/output\n"                                                      // 29
    "model.tpl  model.nam\n"                                                      // 30
    "heads.ins  model.hds\n"                                                      // 31
    "* prior information\n"                                                       // 32
    "pk1  1.0 * log(hk1) + 2.0 * log(rch1) =\n"                                   // 33
    "     1.0  1.0  heads\n"                                                      // 34
    "pk2  1.0 * log(hk1) = 1.0  2.0\n";                                           // 35

// Skips n - 1 line feeds and returns what stands before the next one, as a view into kControlFile.
// A number past the last line gives an empty view, because the text ends in a line feed.
std::string_view line_of(long long n) {
  std::string_view t = kControlFile;
  for (long long i = 1; i < n; ++i) t = t.substr(t.find('\n') + 1);
  return t.substr(0, t.find('\n'));
}

// The column (from 1, in characters) of the `nth` occurrence of `token` in line `n`.
int column_of(long long n, std::string_view token, int nth = 1) {
  const std::string_view line = line_of(n);
  // The token must occur at least `nth` times in the line, since the byte position found here
  // bounds the loop that counts columns. It is matched as a substring, letter case included, so a
  // caller picks a spelling whose first match is the place it means.
  std::size_t at = line.find(token);
  for (int i = 1; i < nth; ++i) at = line.find(token, at + 1);
  int column = 1;
  for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return column;
}

int characters(std::string_view text) {
  int n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A place given by the text standing there, which column_of turns into a column. The token need
// not be the whole name: its first character is enough to put the cursor on it.
struct Spot {
  long long line;
  std::string_view token;
  int nth = 1;
};

TEST(Outline, SectionsRunFromTheirHeaderToTheLineBeforeTheNext) {
  const Outline o = read_outline(kControlFile);
  std::vector<std::string> headers;
  for (const OutlineSection& s : o.sections()) headers.push_back(s.header);
  EXPECT_EQ(headers, (std::vector<std::string>{"* control data", "* parameter groups", "* parameter data",
                                               "* observation groups", "* observation data", "* model command line",
                                               "* model input/output", "* prior information"}));
  // Stops the test here if the count is wrong, as the lines below index the list and take its last
  // element.
  ASSERT_EQ(o.sections().size(), 8u);
  EXPECT_EQ(o.sections()[1].line, 11);
  EXPECT_EQ(o.sections()[1].last_line, 13);
  // Both ends of Columns are included: the 18 characters of "* parameter groups" run from 1 to 18.
  EXPECT_EQ(o.sections()[1].header_columns, (Columns{1, 18}));
  // No header follows the last section, so it runs to the last line of the text.
  EXPECT_EQ(o.sections().back().last_line, 35);
  // Group, parameter and observation lines and the equations' first lines.
  EXPECT_EQ(o.item_lines(), 2 + 5 + 2 + 3 + 3);
}

// From a name where it stands to the place defining it, as the reader
// compares names: any letter case, cut to 12 characters (groups, parameters)
// or 20 (observations).
TEST(Outline, DefinitionsOfNamesWhereverTheyAreUsed) {
  const Outline o = read_outline(kControlFile);
  const struct Case {
    Spot from;
    Spot to;
  } cases[] = {
      {{15, "HK"}, {12, "hk"}},                                      // group column, another letter case
      {{16, "hk ", 1}, {12, "hk"}},                                  // group column
      {{17, "recharge_zone_SOUTH"}, {13, "Recharge_Zone_North"}},    // the same first 12 characters
      {{18, "hk2"}, {15, "hk1"}},                                    // hk2 is defined on line 16: checked below
      {{18, "HK1"}, {15, "hk1"}},                                    // a tied parameter's parent
      {{19, "hk1"}, {15, "hk1"}},                                    // an equation's operand
      {{19, "rch1"}, {17, "rch1"}},                                  // within log(...)
      {{24, "heads"}, {21, "heads"}},                                // an observation's group
      {{26, "niveau"}, {22, "niveau"}},                              // after characters of two and four bytes
      {{33, "hk1"}, {15, "hk1"}},                                    // a prior-information term
      {{33, "rch1"}, {17, "rch1"}},
      {{34, "heads"}, {21, "heads"}},                                // the group on a continuation line
      {{15, "hk1"}, {15, "hk1"}},                                    // a definition is its own
      {{19, "ksum"}, {19, "ksum"}},                                  // a secondary parameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(line_of(c.from.line)) + " / " + std::string(c.from.token));
    const int column = column_of(c.from.line, c.from.token, c.from.nth);
    const NameSite* at = o.site_at(c.from.line, column);
    // A null site ends the test before the next line dereferences it.
    ASSERT_NE(at, nullptr);
    const NameSite* d = o.definition_of(*at);
    if (c.from.line == 18 && c.from.token == "hk2") {
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->line, 16);
      continue;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->line, c.to.line);
    const int first = column_of(c.to.line, c.to.token, c.to.nth);
    EXPECT_EQ(d->columns, (Columns{first, first + characters(d->name) - 1}));
    // A cursor just after the name finds it too.
    EXPECT_EQ(o.site_at(c.from.line, at->columns.last + 1), at);
  }
}

TEST(Outline, PlacesThatHoldNoName) {
  const Outline o = read_outline(kControlFile);
  const Spot none[] = {
      {3, "estimation"},  // control data
      {15, "log"},        // a transformation
      {15, "12.5"},       // a value
      {16, "comment"},    // a comment
      {16, "hk1"},        // a name within a comment
      {19, "2"},          // a number in an equation
      {28, "run_model"},  // a command
      {33, "1.0"},        // a factor
  };
  for (const Spot& s : none) {
    EXPECT_EQ(o.site_at(s.line, column_of(s.line, s.token, s.nth)), nullptr) << s.line << " " << s.token;
  }
}

// Every place of a name, in file order, definitions with the uses.
TEST(Outline, EveryPlaceOfAName) {
  const Outline o = read_outline(kControlFile);
  const struct Case {
    Spot from;
    std::vector<long long> lines;
  } cases[] = {
      {{15, "hk1"}, {15, 18, 19, 33, 35}},
      {{12, "hk"}, {12, 15, 16}},
      {{21, "heads"}, {21, 24, 25, 34}},
      {{13, "Recharge"}, {13, 17}},
      {{26, "niveau"}, {22, 26}},
      {{33, "pk1"}, {33}},
  };
  for (const Case& c : cases) {
    const NameSite* at = o.site_at(c.from.line, column_of(c.from.line, c.from.token, c.from.nth));
    ASSERT_NE(at, nullptr) << c.from.token;
    std::vector<long long> lines;
    for (const NameSite* s : o.sites_of(*at)) lines.push_back(s->line);
    EXPECT_EQ(lines, c.lines) << c.from.token;
  }
}

// The words allowed at a cursor, from the reader's own tables.
TEST(Outline, WordsAllowedAtACursor) {
  const Outline o = read_outline(kControlFile);
  // The words offered are not narrowed by what is already typed: "no" still gets "restart" first,
  // and "H" in the group column gets every group of the file and then "none". `first_column` is
  // where the word under the cursor starts, 5 for "1 1 sin"; after a blank it is the cursor's own
  // column, 11 for "norestart " with its 10 characters.
  const struct Case {
    long long line;
    std::string_view text;  // the line as the editor holds it, the cursor at its end
    std::vector<std::string> words;  // the first few expected
    int first_column;
  } cases[] = {
      {3, "no", {"restart", "norestart"}, 1},
      {3, "norestart ", {"estimation", "regularisation", "pareto"}, 11},
      {5, "1 1 sin", {"single", "double"}, 5},
      {5, "1 1 single point 1 0 0 ", {"obsreref", "noobsreref", "orr_not_first"}, 24},
      {4, "4 4 2 2 2 ", {"fileparfile=", "nparsec=", "nparfile=", "nequation="}, 11},
      {15, "hk1   ", {"none", "log", "fixed", "tied"}, 7},
      {15, "hk1   log    f", {"relative", "factor"}, 14},
      {15, "hk1   log    factor 12.5  0.01  1000.0  H", {"hk", "Recharge_Zone_North", "none"}, 41},
      {12, "hk       relative 0.01  0.0  ", {"switch", "always_2", "always_3", "switch_5", "always_5"}, 30},
      {24, "h01   46.477   1.0   ", {"heads", "niveau\xC3\xA9"}, 22},
      {26, "h\xC3\xA9\xF0\x9F\x98\x80   1.0   1.0   n", {"heads", "niveau\xC3\xA9"}, 19},
      {21, "  *", {"* control data", "* singular value decomposition"}, 3},
      {15, "hk1   log    factor 12.5", {}, 21},
      {19, "ksum = hk", {}, 8},
      {28, "./run", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The outline stays as read from the file, and only the text of the cursor's line comes from
    // the row, as when a line is being edited. The cursor stands one column past the last
    // character.
    const WordChoices got = o.words_at(c.text, c.line, characters(c.text) + 1);
    std::vector<std::string> words;
    // Takes no more words than the row lists, so a longer answer still passes, while a shorter one
    // leaves `words` short and fails the comparison.
    for (std::size_t i = 0; i < got.words.size() && i < c.words.size(); ++i) words.push_back(got.words[i].text);
    EXPECT_EQ(words, c.words);
    // With no words expected the comparison above holds for any answer, so emptiness needs its own
    // check. The first column is compared only where there is a word to replace.
    if (c.words.empty()) {
      EXPECT_TRUE(got.words.empty());
    } else {
      EXPECT_EQ(got.first_column, c.first_column);
    }
  }
}

// The observation section here holds a file name in place of observations, so obs.csv must not be
// taken for a name. The pareto section names a group and prior-information items, some of them
// within quotes.
TEST(Outline, ObservationsInANamedFileAndParetoItems) {
  const std::string_view text =
      "* observation groups\n"
      "heads\n"
      "* observation data external\n"
      "obs.csv\n"
      "* pareto\n"
      "\"heads\"\n"
      "0.0 1.0 5\n"
      "4 2 3\n"
      "1\n"
      "pk1 above 1.0 2\n"
      "2\n"
      "pk1 'pk2'\n"
      "* prior information\n"
      "pk1  1.0 * k = 1.0 1.0 heads\n"
      "pk2  1.0 * k = 1.0 1.0 heads\n";
  const Outline o = read_outline(text);
  std::vector<std::pair<long long, std::string>> sites;
  for (const NameSite& s : o.sites()) sites.emplace_back(s.line, s.name);
  EXPECT_EQ(sites, (std::vector<std::pair<long long, std::string>>{{2, "heads"},
                                                                   {6, "heads"},
                                                                   {10, "pk1"},
                                                                   {12, "pk1"},
                                                                   {12, "pk2"},
                                                                   {14, "pk1"},
                                                                   {14, "k"},
                                                                   {14, "heads"},
                                                                   {15, "pk2"},
                                                                   {15, "k"},
                                                                   {15, "heads"}}));
  // In the line pk1 'pk2' the quote is column 5, so column 6 is the first letter of the second
  // name.
  const NameSite* item = o.site_at(12, 6);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(o.definition_of(*item), nullptr);
  // The definition stands below its use, so it can be found only if names are matched once the
  // whole text has been read.
  EXPECT_EQ(o.definition_of(*item)->line, 15);
}

}  // namespace
}  // namespace vcost
