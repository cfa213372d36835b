#include "text/fields.h"

#include <climits>
#include <array>
#include <cstddef>

#include "text/fixed_text.h"

namespace vcost {

namespace {

// Blank, tab and comma: a table, so that a character costs one look-up.
constexpr std::array<bool, 256> kSeparatorTable = [] {
  std::array<bool, 256> t{};
  t[static_cast<unsigned char>(' ')] = t[static_cast<unsigned char>('\t')] = t[static_cast<unsigned char>(',')] = true;
  return t;
}();
constexpr bool is_separator(char c) { return kSeparatorTable[static_cast<unsigned char>(c)]; }

// Positions are ints; a view longer than an int can count is looked at only
// up to that length (no line of a control file comes near it).
constexpr std::string_view addressable(std::string_view line) {
  constexpr auto kMax = static_cast<std::size_t>(INT_MAX);
  return line.size() > kMax ? line.substr(0, kMax) : line;
}

// Finds the field that starts at or after index `i` (0-based) within the
// first `len` characters. Returns false when there is none; otherwise sets
// the 0-based [first, end) range of the field.
constexpr bool next_field(std::string_view line, std::size_t len, std::size_t i, std::size_t& first,
                          std::size_t& end) {
  while (i < len && is_separator(line[i])) ++i;
  if (i >= len) return false;
  first = i;
  while (i < len && !is_separator(line[i])) ++i;
  end = i;
  return true;
}

}  // namespace

int split_line_fields(int nwanted, std::string_view line, std::span<FieldPos> pos) {
  line = addressable(line);
  const std::size_t len = trimmed_length(line);
  if (len == 0) return 1;
  std::size_t i = 0;
  for (int j = 0; j < nwanted; ++j) {
    std::size_t first = 0;
    std::size_t end = 0;
    if (!next_field(line, len, i, first, end)) return 1;
    if (static_cast<std::size_t>(j) < pos.size()) {
      pos[static_cast<std::size_t>(j)] = {static_cast<int>(first + 1), static_cast<int>(end)};
    }
    i = end;
  }
  return 0;
}

int count_fields(std::string_view line) {
  line = addressable(line);
  const std::size_t len = trimmed_length(line);
  int count = 0;
  std::size_t i = 0;
  std::size_t first = 0;
  std::size_t end = 0;
  while (next_field(line, len, i, first, end)) {
    ++count;
    i = end;
  }
  return count;
}

int next_word(std::string_view line, int len, int& left, int& right) {
  line = addressable(line);
  // The trimmed length never reaches past the characters we hold.
  const int n = len < 0 ? 0 : (static_cast<std::size_t>(len) > line.size() ? static_cast<int>(line.size()) : len);
  const int prev = right < 0 ? 0 : right;
  left = 0;
  if (prev >= n) return 0;
  int i = prev;  // 0-based index of the position after the previous right end
  while (i < n && (line[static_cast<std::size_t>(i)] == ' ' || line[static_cast<std::size_t>(i)] == '\t')) ++i;
  if (i >= n) return 0;
  left = i + 1;
  while (i < n && line[static_cast<std::size_t>(i)] != ' ' && line[static_cast<std::size_t>(i)] != '\t') ++i;
  right = i;
  return 0;
}

void LineFields::split(std::string_view line) {
  line_ = addressable(line);
  const char* const s = line_.data();
  const std::size_t len = trimmed_length(line_);
  int count = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < len && is_separator(s[i])) ++i;
    if (i >= len) break;
    const std::size_t first = i;
    while (i < len && !is_separator(s[i])) ++i;
    if (count < kCapacity) pos_[static_cast<std::size_t>(count)] = {static_cast<int>(first + 1), static_cast<int>(i)};
    ++count;
  }
  count_ = count;
}

}  // namespace vcost
