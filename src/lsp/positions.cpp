/*
 * Converts between byte offsets, the reader's columns (characters from 1) and the protocol's
 * positions (from 0, in UTF-8 bytes or UTF-16 units), and keeps a table of line starts through
 * edits. The index only views its text, so it must be given the text again whenever the string may
 * have moved. An edit finds both its ends in the old text, alters the string, then patches the
 * table instead of scanning everything again.
 */
#include "lsp/positions.h"

#include <algorithm>

namespace vcost::lsp {

namespace {

// UTF-8 continuation bytes have the top bits 10; any other byte begins a character. In C3 A9 only
// C3 does.
bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

// The first start is 0 even for an empty text, and a final LF opens one more, empty line: "a\nb\n"
// gives 0, 2, 4.
LineIndex::LineIndex(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) starts_.push_back(i + 1);
}

std::size_t LineIndex::line_start(long long line) const {
  if (line < 0) return 0;
  return line < count() ? starts_[static_cast<std::size_t>(line)] : text_.size();
}

long long LineIndex::line_of(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<long long>(after - starts_.begin()) - 1;
}

// Expects the text after the edit, while starts_ still describes the one before. Replacing 2 bytes
// at 1 of "a\nb\nc" by "x" drops start 2 and moves 4 to 3.
void LineIndex::replaced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted) {
  text_ = text;
  // Lines starting within the removed bytes are gone; those after them move.
  const auto first_gone = std::upper_bound(starts_.begin(), starts_.end(), at);
  // A start equal to at + removed goes too, because the LF that made it was the last byte removed.
  // One equal to `at` stays, as its LF lies before the edit.
  const auto first_kept = std::upper_bound(first_gone, starts_.end(), at + removed);
  std::vector<std::size_t> fresh;
  const std::string_view added = text.substr(at, inserted);
  for (std::size_t i = added.find('\n'); i != std::string_view::npos; i = added.find('\n', i + 1)) {
    fresh.push_back(at + i + 1);
  }
  // Subtracting first cannot wrap below zero: every start here is greater than at + removed.
  for (auto it = first_kept; it != starts_.end(); ++it) *it = *it - removed + inserted;
  const auto gone = first_kept - first_gone;
  const auto at_index = first_gone - starts_.begin();
  // With as many lines added as removed, as when typing within a line, the starts are overwritten
  // in place and the table's tail need not shift.
  if (static_cast<std::size_t>(gone) == fresh.size()) {
    std::copy(fresh.begin(), fresh.end(), starts_.begin() + at_index);
    return;
  }
  starts_.erase(starts_.begin() + at_index, starts_.begin() + at_index + gone);
  starts_.insert(starts_.begin() + at_index, fresh.begin(), fresh.end());
}

// A line number out of range is clamped to the first or last line, and the line end is left off.
std::string_view LineIndex::line(long long line) const {
  const auto i = static_cast<std::size_t>(std::clamp(line, 0LL, count() - 1));
  const std::size_t begin = starts_[i];
  std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
  while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(begin, end - begin);
}

long long utf16_length(std::string_view text) {
  long long n = 0;
  for (const char c : text) {
    if (!starts_character(c)) continue;
    // Four-byte sequences lie beyond the basic plane: a surrogate pair.
    n += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
  }
  return n;
}

long long utf16_offset_of_column(std::string_view line, int column) {
  int seen = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!starts_character(line[i])) continue;
    if (++seen == column) return utf16_length(line.substr(0, i));
  }
  // Column 1 of an empty line and columns below 1 give 0; a column past the last character gives
  // the line's length.
  return column <= 1 ? 0 : utf16_length(line);
}

namespace {

// The bytes of the character that starts at `i`: its first byte and the
// continuation bytes after it.
std::size_t sequence_length(std::string_view text, std::size_t i) {
  std::size_t j = i + 1;
  while (j < text.size() && !starts_character(text[j])) ++j;
  return j - i;
}

}  // namespace

std::size_t offset_of(const LineIndex& index, Position p, PositionEncoding encoding) {
  // A line past the last one means the end of the text; a negative line is taken as the first.
  if (p.line >= index.count()) return index.line_start(p.line);
  const std::string_view line = index.line(std::max(p.line, 0LL));
  const std::size_t begin = index.line_start(std::max(p.line, 0LL));
  if (p.character <= 0) return begin;
  if (encoding == PositionEncoding::utf8) return begin + std::min(static_cast<std::size_t>(p.character), line.size());
  long long units = 0;
  std::size_t i = 0;
  // A character count beyond the line stops before its line end. A position between the two halves
  // of a surrogate pair lands after the whole character, so an edit does not split a UTF-8
  // sequence.
  while (i < line.size() && units < p.character) {
    units += static_cast<unsigned char>(line[i]) >= 0xF0 ? 2 : 1;
    i += sequence_length(line, i);
  }
  return begin + i;
}

Position position_of(const LineIndex& index, std::size_t offset, PositionEncoding encoding) {
  const long long line = index.line_of(offset);
  const std::size_t begin = index.line_start(line);
  const std::string_view text = index.line(line);
  // An offset within the line end is drawn back to the end of the line's text.
  const std::size_t within = std::min(offset - begin, text.size());
  if (encoding == PositionEncoding::utf8) return {line, static_cast<long long>(within)};
  return {line, utf16_length(text.substr(0, within))};
}

void apply_change(std::string& text, LineIndex& index, const std::optional<Range>& range, std::string_view new_text,
                  PositionEncoding encoding) {
  if (!range) {
    text.assign(new_text);
    index = LineIndex(text);
    return;
  }
  index.rebind(text);
  const std::size_t from = offset_of(index, range->start, encoding);
  // An end before the start becomes an empty range, making the change a plain insertion at the
  // start.
  const std::size_t to = std::max(from, offset_of(index, range->end, encoding));
  text.replace(from, to - from, new_text);
  index.replaced(text, from, to - from, new_text.size());
}

// Gives the column of the first character beginning at or after `offset`, or one past the last. In
// UTF-8, offset 1 inside a two-byte first character gives column 2.
int column_at_offset(std::string_view line, long long offset, PositionEncoding encoding) {
  const bool utf8 = encoding == PositionEncoding::utf8;
  long long units = 0;
  int column = 1;
  for (const char c : line) {
    if (utf8) {
      // Counts every byte, continuation bytes included, but returns only where a character starts.
      if (units++ >= offset && starts_character(c)) return column;
    }
    if (!starts_character(c)) continue;
    if (!utf8) {
      if (units >= offset) return column;
      units += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
    }
    ++column;
  }
  return column;
}

nlohmann::json position(long long line, long long character) { return {{"line", line}, {"character", character}}; }

namespace {

// The byte offset in `line` at which its character `column` (from 1)
// begins; the end of the line for a column beyond it, 0 for one before it.
long long byte_offset_of_column(std::string_view line, int column) {
  int seen = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!starts_character(line[i])) continue;
    if (++seen == column) return static_cast<long long>(i);
  }
  return column <= 1 ? 0 : static_cast<long long>(line.size());
}

}  // namespace

nlohmann::json text_range(const LineIndex* index, long long line, const std::optional<Columns>& columns,
                          PositionEncoding encoding) {
  // Without the text, each character counts as one unit, and a whole line runs to the start of the
  // next, its length being unknown.
  if (index == nullptr) {
    if (!columns) return {{"start", position(line, 0)}, {"end", position(line + 1, 0)}};
    const long long first = std::max(columns->first - 1, 0);
    return {{"start", position(line, first)}, {"end", position(line, std::max<long long>(columns->last, first))}};
  }
  line = std::clamp(line, 0LL, index->count() - 1);
  const std::string_view text = index->line(line);
  const bool utf8 = encoding == PositionEncoding::utf8;
  if (!columns) {
    return {{"start", position(line, 0)},
            {"end", position(line, utf8 ? static_cast<long long>(text.size()) : utf16_length(text))}};
  }
  const auto offset = [&](int column) {
    return utf8 ? byte_offset_of_column(text, column) : utf16_offset_of_column(text, column);
  };
  const long long first = offset(columns->first);
  // Columns include their last character while a range's end is exclusive, so the end is where the
  // next character begins: columns 3 to 5 of an ASCII line give 2 to 5.
  const long long end = offset(columns->last + 1);
  return {{"start", position(line, first)}, {"end", position(line, std::max(end, first))}};
}

// Compares line first, then character. Ends count as touching, so an empty range at a cursor
// matches one that ends just there.
bool ranges_touch(const nlohmann::json& a, const nlohmann::json& b) {
  const auto key = [](const nlohmann::json& p) {
    return std::pair(p.at("line").get<long long>(), p.at("character").get<long long>());
  };
  return key(a.at("start")) <= key(b.at("end")) && key(b.at("start")) <= key(a.at("end"));
}

}  // namespace vcost::lsp
