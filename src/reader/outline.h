// The outline of a control file, for an editor's navigation: its sections
// with their lines, each name that a line defines (a parameter group, a
// parameter, a secondary parameter, an observation group, an observation, a
// prior-information equation) and each place where a line uses one, with
// the columns of the entry; and the words the format allows where a cursor
// stands. It is read from the text alone, by the reader's rules for
// sections, item lines and names, and checks nothing: a faulty line gives
// what its entries give.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"
#include "reader/format_words.h"

namespace vcost {

enum class NameKind {
  parameter_group,
  parameter,
  secondary_parameter,
  observation_group,
  observation,
  prior_equation,
};

// A section of the file: from its header line to the line before the next
// header (or the file's last line).
struct OutlineSection {
  FileSection section = FileSection::none;
  std::string header;     // the header as written, without lead and trailing blanks
  long long line = 0;     // the header's line, from 1
  long long last_line = 0;
  Columns header_columns;  // the header's characters in its line
};

// A name where a line defines or uses it.
struct NameSite {
  NameKind kind = NameKind::parameter;
  bool defines = false;
  long long line = 0;  // from 1
  Columns columns;     // the entry's characters in the line as written
  std::string name;    // the entry as written (a prior-information term's name without "log(" and ")")
  int name_id = -1;    // the same for every site of one name (as the reader compares names)
};

// What may be written where a cursor stands: `words` replace the characters
// from column `first_column` to the cursor.
struct WordChoice {
  enum class Kind { section_header, word, option_word, keyword, group_name };
  std::string text;
  Kind kind = Kind::word;
};
struct WordChoices {
  int first_column = 0;
  std::vector<WordChoice> words;
};

class Outline {
 public:
  const std::vector<OutlineSection>& sections() const { return sections_; }
  // Every site, in the order of the file (by line, then column).
  const std::vector<NameSite>& sites() const { return sites_; }
  // The item lines of the sections that define names.
  long long item_lines() const { return item_lines_; }

  // The site whose entry holds the character at `column` of `line` (both
  // from 1), or ends just before it (a cursor after a name); null when none.
  const NameSite* site_at(long long line, int column) const;
  // The place that defines the name of `site`: its first definition, as the
  // reader takes the first matching entry; null when the file defines none.
  const NameSite* definition_of(const NameSite& site) const;
  // Every site of the name of `site`, definitions and uses, in file order.
  std::vector<const NameSite*> sites_of(const NameSite& site) const;

  // The words the format allows at the cursor before character `column`
  // (from 1) of `line`, whose text is `text` (as written, without its line
  // end): a section header after a "*" that begins the line, the words of a
  // control data line's entries and its option words and keyword variables,
  // the words of a parameter group's or parameter's entries, and the group
  // names the file defines in the group entry of a parameter or observation
  // line.
  WordChoices words_at(std::string_view text, long long line, int column) const;

 private:
  friend class OutlineBuilder;

  // The first definition of each name id; -1 when none.
  std::vector<int> definition_;
  // The sites of each name id.
  std::vector<std::vector<int>> sites_by_name_;
  std::vector<OutlineSection> sections_;
  std::vector<NameSite> sites_;
  std::vector<long long> control_lines_;  // the significant lines of the control data section
  long long item_lines_ = 0;
};

// Reads the outline of a control file's text (lines end in LF or CR LF).
// Time and memory in proportion to the text.
Outline read_outline(std::string_view text);

// The name kind's family: the kinds whose names the reader looks up in one
// list (parameters and secondary parameters; observations and
// prior-information equations), and the width at which it compares them.
std::size_t name_width(NameKind kind);

}  // namespace vcost
