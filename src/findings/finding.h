// The parts of a finding that front ends read beside its message: the
// columns of the entry at fault and the fixes that the file's own lines show.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vcost {

// The first and last column (1-based characters, inclusive) of an entry in a
// line as it stands in its file: before left-justification or lower-casing,
// a tab counting one character. A column starts at every byte that does not
// continue a UTF-8 sequence (10xxxxxx), so a character is one sequence, and a
// stray continuing byte belongs to the column before it.
struct Columns {
  int first = 0;
  int last = 0;
  friend bool operator==(const Columns&, const Columns&) = default;
};

// One exact change of a file: characters first_column to last_column of line
// `line` become `text`; first_column = last_column + 1 inserts `text` before
// first_column. `file` names the file as the finding's file does.
struct TextEdit {
  std::string file;
  long long line = 0;
  int first_column = 0;
  int last_column = 0;
  std::string text;
  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// A mend offered for a finding: a title and its edits, applied together.
// `preferred` marks the one mend that the finding's own cause calls for.
struct Fix {
  std::string title;
  std::vector<TextEdit> edits;
  bool preferred = false;
  friend bool operator==(const Fix&, const Fix&) = default;
};

// A place elsewhere that bears on a finding (the section a count is held
// against): a line of a file, named as the finding's file is named, the
// entry in it where one is meant, and what that place shows. Front ends that
// place findings (the editor's diagnostics) show it beside the finding; the
// text and JSON outputs do not.
struct RelatedPlace {
  std::string file;
  long long line = 0;
  std::optional<Columns> columns;
  std::string message;
  friend bool operator==(const RelatedPlace&, const RelatedPlace&) = default;
};

}  // namespace vcost
