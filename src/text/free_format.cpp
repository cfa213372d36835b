#include "text/free_format.h"

#include <climits>
#include <cstddef>

#include "text/fixed_text.h"
#include "text/numbers.h"

namespace vcost {

namespace {

constexpr bool is_space(char c) { return c == ' ' || c == '\t'; }
constexpr bool ends_value(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }
constexpr bool is_quote(char c) { return c == '"' || c == '\''; }

// Walks the lines of one read. The end of a line acts as a blank.
class Cursor {
 public:
  explicit Cursor(const LineSource& source) : source_(source) {}

  bool next_line() {
    std::string_view line;
    if (!source_(line)) return false;
    line_ = line;
    i_ = 0;
    return true;
  }

  // Skips blanks and tabs, passing over to following lines; false at the end
  // of the file.
  bool seek() {
    for (;;) {
      while (i_ < line_.size() && is_space(line_[i_])) ++i_;
      if (i_ < line_.size()) return true;
      if (!next_line()) return false;
    }
  }

  bool at_line_end() const { return i_ >= line_.size(); }
  char peek() const { return line_[i_]; }
  void advance() { ++i_; }

  // A repeat count "r*" at the cursor: returns 0 when there is none, -1 when
  // it is zero or beyond the integer range, else r (the cursor moves past "*").
  long long take_repeat() {
    std::size_t j = i_;
    long long r = 0;
    while (j < line_.size() && is_ascii_digit(line_[j])) {
      if (r <= INT_MAX) r = r * 10 + (line_[j] - '0');
      ++j;
    }
    if (j == i_ || j >= line_.size() || line_[j] != '*') return 0;
    i_ = j + 1;
    return (r == 0 || r > INT_MAX) ? -1 : r;
  }

  // A plain value: up to the next blank, tab, comma, slash or line end.
  std::string_view take_plain() {
    const std::size_t start = i_;
    while (i_ < line_.size() && !ends_value(line_[i_])) ++i_;
    return line_.substr(start, i_ - start);
  }

  // A quoted value starting at the cursor; a doubled quote stands for one
  // and a value may run on over following lines. False at the end of the file.
  bool take_quoted(std::string& out) {
    const char q = line_[i_++];
    out.clear();
    for (;;) {
      if (i_ >= line_.size()) {
        if (!next_line()) return false;
        continue;
      }
      const char c = line_[i_++];
      if (c == q) {
        if (i_ < line_.size() && line_[i_] == q) {
          ++i_;
        } else {
          return true;
        }
      }
      out.push_back(c);
    }
  }

 private:
  const LineSource& source_;
  std::string_view line_;
  std::size_t i_ = 0;
};

// Gives one value to one item; false when it does not fit.
bool assign(const FreeItem& item, std::string_view text, bool quoted) {
  switch (item.kind) {
    case FreeItem::Kind::integer: {
      int v = 0;
      if (quoted || !parse_integer(text, v)) return false;
      if (item.ival != nullptr) *item.ival = v;
      return true;
    }
    case FreeItem::Kind::real: {
      double v = 0;
      if (quoted || !parse_real(text, v)) return false;
      if (item.rval != nullptr) *item.rval = v;
      return true;
    }
    case FreeItem::Kind::name:
      if (item.name != nullptr) item.name->assign(cut_to(text, item.name_width));
      return true;
  }
  return false;
}

}  // namespace

FreeReadResult free_format_read(const LineSource& next_line, const std::vector<FreeItem>& items) {
  Cursor in(next_line);
  if (!in.next_line()) return FreeReadResult::end_of_file;
  std::string quoted_text;
  std::size_t k = 0;
  // True after a value whose separating comma has not been met yet: that comma
  // belongs to it; any other comma stands for an empty value.
  bool after_value = false;
  while (k < items.size()) {
    if (!in.seek()) return FreeReadResult::end_of_file;
    const char c = in.peek();
    if (c == ',') {
      in.advance();
      if (after_value) {
        after_value = false;
      } else {
        ++k;
      }
      continue;
    }
    if (c == '/') return FreeReadResult::ok;
    if (c == ';') return FreeReadResult::failure;

    long long repeat = in.take_repeat();
    if (repeat < 0) return FreeReadResult::failure;
    const bool has_repeat = repeat > 0;
    if (!has_repeat) repeat = 1;
    const std::size_t count =
        static_cast<std::size_t>(repeat) < items.size() - k ? static_cast<std::size_t>(repeat) : items.size() - k;

    if (has_repeat && (in.at_line_end() || ends_value(in.peek()))) {
      k += count;  // r* alone: r empty values
    } else {
      std::string_view text;
      const bool quoted = is_quote(in.peek());
      if (quoted) {
        if (!in.take_quoted(quoted_text)) return FreeReadResult::end_of_file;
        if (!in.at_line_end() && !ends_value(in.peek())) return FreeReadResult::failure;
        text = quoted_text;
      } else {
        text = in.take_plain();
        if (text.find(';') != std::string_view::npos) return FreeReadResult::failure;
      }
      for (std::size_t n = 0; n < count; ++n, ++k) {
        if (!assign(items[k], text, quoted)) return FreeReadResult::failure;
      }
    }
    after_value = true;
  }
  return FreeReadResult::ok;
}

}  // namespace vcost
