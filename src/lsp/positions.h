// Positions as the protocol counts them: lines from 0, characters in UTF-16
// code units of a line's text (or in bytes, where the editor and the server
// agree on UTF-8). The reader counts columns from 1 in characters that are
// UTF-8 sequences; the conversions between the two, between positions and
// byte offsets, and the applying of an edited range to a text live here, and
// only here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "findings/finding.h"
#include "lsp/protocol.h"

namespace vcost::lsp {

// The units in which a position's character counts: UTF-16 code units (the
// protocol's default) or bytes of UTF-8.
enum class PositionEncoding { utf16, utf8 };

// The lines of a document's text, found once. The text must outlive it, or
// the index be pointed at the text again (rebind) after the text moved.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text = {});

  // The number of lines: one more than the number of line feeds.
  long long count() const { return static_cast<long long>(starts_.size()); }

  // The text of line `line` (from 0) without the line feed and CRs that
  // end it; the last line for a line beyond it, the first for a negative one.
  std::string_view line(long long line) const;

  // The byte offset at which line `line` (from 0) begins; the end of the text
  // for a line beyond the last.
  std::size_t line_start(long long line) const;

  // The line (from 0) holding byte offset `offset`.
  long long line_of(std::size_t offset) const;

  // Points the index at `text`, the same text at another place.
  void rebind(std::string_view text) { text_ = text; }

  // After bytes [at, at + removed) of the old text were replaced by
  // `inserted` bytes, giving `text`: the lines after the change are shifted,
  // only the inserted bytes are looked at.
  void replaced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted);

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

// The byte offset in the text of `index` at which `p` stands: a line
// beyond the last is the end of the text, a character beyond its line's
// text the end of that text (before its CR LF). A UTF-16 position inside
// a surrogate pair stands after the pair.
std::size_t offset_of(const LineIndex& index, Position p, PositionEncoding encoding);

// The position of byte offset `offset` of the text of `index` (held to the
// text's end).
Position position_of(const LineIndex& index, std::size_t offset, PositionEncoding encoding);

// Applies one change of the protocol to `text` and its index: `range`
// replaced by `new_text`, the whole text without a range. Only the bytes
// after the range move; the rest of the text is not looked at.
void apply_change(std::string& text, LineIndex& index, const std::optional<Range>& range, std::string_view new_text,
                  PositionEncoding encoding);

// The column (from 1) of the character of `line` that begins at offset
// `offset` (UTF-16 units, or bytes for UTF-8): a cursor there stands before
// that character. An offset inside a character's units gives the character
// after it; one beyond the line, the column after its last character.
int column_at_offset(std::string_view line, long long offset, PositionEncoding encoding);

// {"line": line, "character": character}
nlohmann::json position(long long line, long long character);

// The range of line `line` (from 0) of a text, or of columns `columns` of
// it (from 1, inclusive; first = last + 1 is the empty range before first),
// none being the whole line. The line is held to the text's last line, for a
// reading may name the line after the last. Without the text (`index` null)
// a column counts one unit, and a whole line runs to the start of the next.
nlohmann::json text_range(const LineIndex* index, long long line, const std::optional<Columns>& columns,
                          PositionEncoding encoding = PositionEncoding::utf16);

// True when the two ranges share a position, their ends included.
bool ranges_touch(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace vcost::lsp
