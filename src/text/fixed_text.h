// Fixed-width text semantics without fixed-width copies.
//
// The control-file format is defined over blank-padded texts of a declared
// length. We keep only the characters up to the last non-blank and express the
// padding rules through these helpers. Only the space is a blank; a tab is not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vcost {

// Position of the last non-blank character (0 for an all-blank text).
constexpr std::size_t trimmed_length(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// The text without trailing blanks.
constexpr std::string_view trim_right(std::string_view s) { return s.substr(0, trimmed_length(s)); }

// The text without leading blanks (left-justified).
// The characters of `s`: the bytes that do not continue a UTF-8 sequence
// (10xxxxxx), each starting one (a column of a line is a character of it).
constexpr int character_count(std::string_view s) {
  int n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

constexpr std::string_view trim_left(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// The text without leading characters of `blanks`: for texts whose blanks
// are not the control file's (a protocol header also takes a tab for one).
constexpr std::string_view trim_left(std::string_view s, std::string_view blanks) {
  std::size_t i = 0;
  while (i < s.size() && blanks.find(s[i]) != std::string_view::npos) ++i;
  return s.substr(i);
}

// The text without trailing characters of `blanks`.
constexpr std::string_view trim_right(std::string_view s, std::string_view blanks) {
  std::size_t n = s.size();
  while (n > 0 && blanks.find(s[n - 1]) != std::string_view::npos) --n;
  return s.substr(0, n);
}

// The text as a fixed-width field of `width` characters would hold it: cut at
// `width` and without trailing blanks.
constexpr std::string_view cut_to(std::string_view s, std::size_t width) {
  return trim_right(s.substr(0, width < s.size() ? width : s.size()));
}

// Two texts are equal when they are equal after the shorter is blank-padded.
constexpr bool equal_padded(std::string_view a, std::string_view b) { return trim_right(a) == trim_right(b); }

// True when the text holds only blanks (or nothing).
constexpr bool is_blank(std::string_view s) { return trimmed_length(s) == 0; }

// True for the ASCII digits "0" to "9".
constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// True for the ASCII letters, either case.
constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ASCII lower-case of one byte (other bytes unchanged).
constexpr char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// True when the texts are equal after ASCII lower-casing.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

// True when `s` begins with `prefix`.
constexpr bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A name held cut to its width, without padding and without a heap block.
template <std::size_t N>
class FixedText {
 public:
  static_assert(N < 256);
  FixedText() = default;
  explicit FixedText(std::string_view s) { assign(s); }
  void assign(std::string_view s) {
    s = cut_to(s, N);
    len_ = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < len_; ++i) chars_[i] = s[i];
  }
  // The same in lower case (ASCII letters), as names are compared.
  void assign_lower(std::string_view s) {
    s = cut_to(s, N);
    len_ = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < len_; ++i) chars_[i] = lower_ascii(s[i]);
  }
  std::string_view view() const { return {chars_.data(), len_}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == trim_right(b); }

 private:
  std::array<char, N> chars_{};
  std::uint8_t len_ = 0;
};

using Name12 = FixedText<12>;
using Name20 = FixedText<20>;

// Transparent hash so maps keyed by std::string can be searched with a view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace vcost
