// Small in-place edits of a control-file line, used where keyword entries and
// option words are taken out of a line before its entries are counted.
// Positions are 0-based indices into the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/fixed_text.h"

namespace vcost {

// Position of `lower_needle` (lower case) in `hay` compared without regard to
// ASCII letter case, from `from` on; npos when absent.
inline std::size_t find_lower(std::string_view hay, std::string_view lower_needle, std::size_t from = 0) {
  if (lower_needle.empty() || hay.size() < lower_needle.size()) return std::string_view::npos;
  for (std::size_t i = from; i + lower_needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < lower_needle.size() && lower_ascii(hay[i + k]) == lower_needle[k]) ++k;
    if (k == lower_needle.size()) return i;
  }
  return std::string_view::npos;
}

// Removes the blanks that stand at position p, so that the text from p is
// left-justified.
inline void erase_blanks_at(std::string& line, std::size_t p) {
  std::size_t e = p;
  while (e < line.size() && line[e] == ' ') ++e;
  line.erase(p, e - p);
}

// Position of the first blank at or after p, or the line's length.
inline std::size_t next_blank(std::string_view line, std::size_t p) {
  std::size_t e = line.find(' ', p);
  return e == std::string_view::npos ? line.size() : e;
}

// Blanks `count` characters from p (fewer at the end of the line).
inline void blank_out(std::string& line, std::size_t p, std::size_t count) {
  for (std::size_t i = p; i < line.size() && i < p + count; ++i) line[i] = ' ';
}

// Blanks the characters from p up to the next blank.
inline void blank_to_next_blank(std::string& line, std::size_t p) { blank_out(line, p, next_blank(line, p) - p); }

}  // namespace vcost
