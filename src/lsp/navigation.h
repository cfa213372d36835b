// What the language server asks of a control file for navigation (its
// outline, where a name is defined and used, what may be written at a
// cursor), and what it gets back. As with analysis.h, the server knows
// nothing of the format: a Navigate function built in the front end reads a
// document's text into a DocumentNavigation, which the server asks and whose
// answers it turns into the protocol's symbols, locations and completions.
// Lines count from 1 and columns are characters of a line as written (UTF-8
// sequences), from 1, as the reader counts them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"

namespace vcost::lsp {

// Where a name stands: its line and the columns of its entry.
struct NamePlace {
  long long line = 0;
  Columns columns;
};

enum class SymbolRole {
  section,
  parameter_group,
  parameter,
  secondary_parameter,
  observation_group,
  observation,
  prior_equation,
};

// A section with the names it defines, or a name.
struct OutlineSymbol {
  std::string name;
  SymbolRole role = SymbolRole::section;
  long long line = 0;       // its first line
  long long last_line = 0;  // its last line (a name's: its own)
  Columns selection;        // its name's columns on `line`
  std::vector<OutlineSymbol> children;
};

// A name as a search across documents finds it.
struct FoundName {
  std::string name;
  SymbolRole role = SymbolRole::parameter;
  NamePlace place;
  std::string section;  // the header of the section it stands in
};

enum class ChoiceRole { section_header, word, option_word, keyword, group_name };

// What may be written at a cursor: `texts` replace the characters from
// column `first_column` to the cursor.
struct WritingChoices {
  int first_column = 0;
  struct Choice {
    std::string text;
    ChoiceRole role = ChoiceRole::word;
  };
  std::vector<Choice> choices;
};

// One reading of a document's text for navigation; it holds no view of the
// text it was made from.
class DocumentNavigation {
 public:
  virtual ~DocumentNavigation() = default;

  // The sections, each with the names it defines (for a large file, only
  // the groups).
  virtual std::vector<OutlineSymbol> symbols() const = 0;
  // The place defining the name at `column` of `line` (on its definition:
  // itself); none where no name stands or the file defines it nowhere.
  virtual std::optional<NamePlace> definition(long long line, int column) const = 0;
  // Every use of the name at `column` of `line`, and its definitions with
  // `include_declaration`, in file order.
  virtual std::vector<NamePlace> references(long long line, int column, bool include_declaration) const = 0;
  // The names defined whose text holds `query` (any letter case; all for an
  // empty query), at most `limit` of them, in file order.
  virtual std::vector<FoundName> names_matching(std::string_view query, std::size_t limit) const = 0;
  // What may be written at the cursor before character `column` of `line`,
  // whose text (as in the document, without its line end) is `text`.
  virtual WritingChoices choices_at(std::string_view text, long long line, int column) const = 0;
};

// Reads a document's text. Called on the server's own thread when a request
// first needs it after a change. It may throw: the request then fails.
using Navigate = std::function<std::unique_ptr<const DocumentNavigation>(std::string_view text)>;

}  // namespace vcost::lsp
