// Free-format (list-directed) reading of values that are not in fixed fields:
// the compressed form of prior information and the abandonment schedule file.
//
// One read takes a list of items; it starts on a new line, continues onto
// following lines while items remain, and ignores what is left of the last
// line used. Values are separated by blanks, tabs, a comma, or the line end;
// two commas give an empty value (the item keeps its value); "/" ends the
// read; r*value repeats (a count beyond the items left is cut to them); r*
// gives r empty values; names may be quoted (a doubled quote stands for one;
// a quoted name may run on over following lines, the line ends not being
// part of it; anything but a separator right after the closing quote fails).
// The end of a line counts as a blank, so a comma opening the next line is
// the separator of the value before it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcost {

enum class FreeReadResult { ok, end_of_file, failure };

// One item of a free-format read. The pointer targets must outlive the read.
struct FreeItem {
  enum class Kind { integer, real, name } kind;
  int* ival = nullptr;
  double* rval = nullptr;
  std::string* name = nullptr;  // receives the name cut to name_width characters, without trailing blanks
  std::size_t name_width = 0;

  static FreeItem integer(int& v) { return {Kind::integer, &v, nullptr, nullptr, 0}; }
  static FreeItem real(double& v) { return {Kind::real, nullptr, &v, nullptr, 0}; }
  static FreeItem text(std::string& v, std::size_t width) { return {Kind::name, nullptr, nullptr, &v, width}; }
};

// Supplies lines one at a time: returns false at the end of the file.
// Implementations count lines as their callers require.
using LineSource = std::function<bool(std::string_view& line)>;

// Performs one free-format read of `items`, taking lines from `next_line`.
// end_of_file when the lines ran out before every item had a value (items
// read so far keep what they got); failure when a value does not fit its item
// or a semicolon appears.
FreeReadResult free_format_read(const LineSource& next_line, const std::vector<FreeItem>& items);

}  // namespace vcost
