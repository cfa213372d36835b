// Field splitting of control-file lines and of the command line.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vcost {

// A field of a line: 1-based first and last positions, both inclusive.
struct FieldPos {
  int left = 0;
  int right = 0;
};

// The characters of a field.
inline std::string_view field_text(std::string_view line, FieldPos p) {
  return line.substr(static_cast<std::size_t>(p.left - 1), static_cast<std::size_t>(p.right - p.left + 1));
}

// split_line_fields: finds the first `nwanted` fields of `line` (separators: blank, tab,
// comma; runs of separators count as one). Writes pos[0..] for the fields
// found (pos must hold at least `nwanted` entries). Returns 0 when all were
// found, 1 when the line is blank (even for nwanted 0) or holds fewer fields;
// the fields found before the shortfall keep their positions.
int split_line_fields(int nwanted, std::string_view line, std::span<FieldPos> pos);

// Number of fields of `line` by the split_line_fields rule (0 for a blank line).
int count_fields(std::string_view line);

// next_word: the next word of a line after the previous right end `right`
// (0 before the first word). Words are separated by blanks and tabs only.
// `len` is the line's trimmed length. Sets `left` to the next word's first
// position (0 when there is none) and `right` to its last. Returns 0.
int next_word(std::string_view line, int len, int& left, int& right);

// The fields of one line, found once. Holds up to kCapacity positions; count()
// is the number of fields of the whole line.
class LineFields {
 public:
  static constexpr int kCapacity = 64;
  LineFields() = default;
  explicit LineFields(std::string_view line) { split(line); }
  void split(std::string_view line);
  int count() const { return count_; }
  // Field j, 1-based, j <= min(count(), kCapacity).
  FieldPos pos(int j) const { return pos_[static_cast<std::size_t>(j - 1)]; }
  std::string_view operator[](int j) const { return field_text(line_, pos(j)); }
  std::string_view line() const { return line_; }

 private:
  std::string_view line_;
  std::array<FieldPos, kCapacity> pos_{};
  int count_ = 0;
};

}  // namespace vcost
