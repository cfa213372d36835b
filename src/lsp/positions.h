// Positions as the protocol counts them: lines from 0, characters in UTF-16
// code units of a line's text. The reader counts columns from 1 in
// characters that are UTF-8 sequences; the conversions between the two live
// here, and only here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "findings/finding.h"

namespace vcost::lsp {

// The lines of a document's text, found once. The text must outlive it.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The number of lines: one more than the number of line feeds.
  long long count() const { return static_cast<long long>(starts_.size()); }

  // The text of line `line` (from 0) without the line feed and CRs that
  // end it; the last line for a line beyond it, the first for a negative one.
  std::string_view line(long long line) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;  // offsets at which the lines start
};

// The length of `text` in UTF-16 code units: each byte that is no UTF-8
// continuation byte starts a character (as the reader counts characters),
// which is two units when it starts a four-byte sequence and one otherwise.
long long utf16_length(std::string_view text);

// The UTF-16 offset in `line` at which its character `column` (from 1)
// begins; the end of the line for a column beyond it, 0 for one before it.
long long utf16_offset_of_column(std::string_view line, int column);

// The column (from 1) of the character of `line` that begins at UTF-16
// offset `offset`: a cursor there stands before that character. An offset
// inside a character's units gives the character after it; one beyond the
// line, the column after its last character.
int column_at_utf16_offset(std::string_view line, long long offset);

// {"line": line, "character": character}
nlohmann::json position(long long line, long long character);

// The range of line `line` (from 0) of a text, or of columns `columns` of
// it (from 1, inclusive; first = last + 1 is the empty range before first),
// none being the whole line. The line is held to the text's last line, for a
// reading may name the line after the last. Without the text (`index` null)
// a column counts one unit, and a whole line runs to the start of the next.
nlohmann::json text_range(const LineIndex* index, long long line, const std::optional<Columns>& columns);

// True when the two ranges share a position, their ends included.
bool ranges_touch(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace vcost::lsp
