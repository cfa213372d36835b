#include "text/numbers.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#include "text/fixed_text.h"

namespace vcost {

namespace {

constexpr bool is_alnum(char c) { return is_ascii_digit(c) || is_ascii_letter(c); }
using detail::is_exponent_letter;

// Index of the next non-blank character at or after `i` (text.size() if none).
constexpr std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// Consumes the letters of `word` (lower case) at `k`, case-insensitively,
// blanks between them ignored. Advances `k` only on a match.
bool eat_word(std::string_view text, std::size_t& k, std::string_view word) {
  std::size_t i = k;
  for (char w : word) {
    i = skip_blanks(text, i);
    if (i >= text.size() || lower_ascii(text[i]) != w) return false;
    ++i;
  }
  k = i;
  return true;
}

bool only_blanks_from(std::string_view text, std::size_t k) { return skip_blanks(text, k) == text.size(); }

// inf, infinity, nan and nan(letters and digits), blanks ignored.
bool parse_special(std::string_view text, std::size_t k, bool negative, double& value) {
  std::size_t i = k;
  if (eat_word(text, i, "inf")) {
    if (!only_blanks_from(text, i) && !(eat_word(text, i, "inity") && only_blanks_from(text, i))) return false;
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  i = k;
  if (!eat_word(text, i, "nan")) return false;
  if (!only_blanks_from(text, i)) {
    if (!eat_word(text, i, "(")) return false;
    for (i = skip_blanks(text, i); i < text.size() && (text[i] == ' ' || is_alnum(text[i])); ++i) {
    }
    if (!eat_word(text, i, ")") || !only_blanks_from(text, i)) return false;
  }
  value = std::numeric_limits<double>::quiet_NaN();
  return true;
}

// Significant digits kept for the conversion. Every halfway point between two
// doubles has at most 767 significant digits, so cutting beyond that and
// keeping a nonzero marker digit for what was cut rounds the same way.
constexpr std::size_t kKeptDigits = 780;
using detail::kExactDigits;
using detail::kMaxExponent;
using detail::kPowers;

}  // namespace

bool parse_integer(std::string_view text, int& value) {
  std::size_t i = skip_blanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long magnitude = 0;
  bool any_digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') continue;
    if (!is_ascii_digit(c)) return false;
    any_digit = true;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) return false;  // beyond every 32-bit magnitude
  }
  if (!any_digit) return false;
  if (!negative && magnitude > 2147483647LL) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

namespace {

// parse_real for what parse_plain_real leaves: blanks, long mantissas, large
// exponents, inf and nan. Kept out of line, so that the common case sets up
// none of its frame.
[[gnu::noinline]] bool parse_real_in_full(std::string_view text, double& value) {
  const std::size_t n = text.size();
  std::size_t i = skip_blanks(text, 0);
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    i = skip_blanks(text, i + 1);
  }
  if (i < n && (text[i] == 'i' || text[i] == 'I' || text[i] == 'n' || text[i] == 'N')) {
    return parse_special(text, i, negative, value);
  }

  // Mantissa: the significant digits (leading zeros dropped) and the decimal
  // exponent that makes them the fraction 0.ddd.
  std::array<char, kKeptDigits + 40> buf;  // only the part written is read
  std::size_t nd = 2;  // after "0."
  buf[0] = '0';
  buf[1] = '.';
  std::uint64_t whole = 0;  // the significant digits as an integer, while they fit
  bool nonzero = false;
  bool cut_nonzero = false;
  bool point = false;
  long long scale = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == ' ') continue;
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (!is_ascii_digit(c)) break;
    if (!nonzero && c == '0') {
      if (point) --scale;
      continue;
    }
    nonzero = true;
    if (!point) ++scale;
    if (nd < 2 + kKeptDigits) {
      if (nd < 2 + kExactDigits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      buf[nd++] = c;
    } else if (c != '0') {
      cut_nonzero = true;
    }
  }

  // Exponent: a letter E, D or Q, or a bare sign; no digits means zero.
  long long exponent = 0;
  if (i < n) {
    bool exp_negative = false;
    if (is_exponent_letter(text[i])) {
      i = skip_blanks(text, i + 1);
      if (i < n && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    } else if (text[i] == '+' || text[i] == '-') {
      exp_negative = text[i++] == '-';
    } else {
      return false;
    }
    for (; i < n; ++i) {
      const char c = text[i];
      if (c == ' ') continue;
      if (!is_ascii_digit(c)) return false;
      exponent = exponent * 10 + (c - '0');
      if (exponent > kMaxExponent) return false;
    }
    if (exp_negative) exponent = -exponent;
  }

  // Every zero, written or underflowed, is +0 so that it never shows as "-0".
  if (!nonzero) {
    value = 0.0;
    return true;
  }
  const long long exp10 = scale + exponent;
  const auto digits = static_cast<long long>(nd - 2);
  const long long pow10 = exp10 - digits;  // value = whole * 10^pow10
  double magnitude = 0.0;
  if (digits <= static_cast<long long>(kExactDigits) && pow10 >= -22 && pow10 <= 22) {
    // Both operands are exact doubles, so one multiplication or division
    // rounds correctly; this covers nearly every number of a control file.
    const double w = static_cast<double>(whole);
    magnitude = pow10 >= 0 ? w * kPowers[pow10] : w / kPowers[-pow10];
  } else if (exp10 > 309) {  // 0.1e310 is already beyond the largest double
    magnitude = std::numeric_limits<double>::infinity();
  } else if (exp10 < -324) {  // below half the smallest subnormal
    magnitude = 0.0;
  } else {
    if (cut_nonzero) buf[nd++] = '1';
    buf[nd++] = 'e';
    const auto tail = std::to_chars(buf.data() + nd, buf.data() + buf.size(), exp10);
    const auto res = std::from_chars(buf.data(), tail.ptr, magnitude);
    if (res.ec == std::errc::result_out_of_range) {
      magnitude = exp10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc{} || res.ptr != tail.ptr) {
      return false;  // cannot happen for the text built above
    }
  }
  value = (negative && magnitude != 0.0) ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool parse_real(std::string_view text, double& value) {
  return detail::parse_plain_real(text, value) || parse_real_in_full(text, value);
}

namespace {

// Characters left..right (1-based, inclusive) of `line`, or nothing when the
// columns cannot be read (left < 1, right < left, more than 99 characters).
// Characters beyond the end of the view are the line's blank padding.
std::optional<std::string_view> columns_of(int left, int right, std::string_view line) {
  if (left < 1 || right < left) return std::nullopt;
  if (static_cast<long long>(right) - left + 1 > static_cast<long long>(kMaxNumberColumns)) return std::nullopt;
  const auto first = static_cast<std::size_t>(left - 1);
  if (first >= line.size()) return std::string_view{};
  return line.substr(first, static_cast<std::size_t>(right - left + 1));
}

// A field of columns left..right read by `parse`; a blank field reads as zero.
template <class T>
int read_columns(int left, int right, std::string_view line, bool (*parse)(std::string_view, T&), T& value) {
  const std::optional<std::string_view> field = columns_of(left, right, line);
  if (!field) return 1;
  if (is_blank(*field)) {
    value = T{};
    return 0;
  }
  return parse(*field, value) ? 0 : 1;
}

}  // namespace

int read_int_columns(int left, int right, std::string_view line, int& value) {
  return read_columns(left, right, line, parse_integer, value);
}

int read_real_columns(int left, int right, std::string_view line, double& value) {
  return read_columns(left, right, line, parse_real, value);
}

int read_int_field(std::string_view line, FieldPos p, int& value) { return read_int_columns(p.left, p.right, line, value); }

int read_real_field(std::string_view line, FieldPos p, double& value) {
  return read_real_columns(p.left, p.right, line, value);
}

int read_int_text(std::string_view text, int& value) {
  const std::size_t len = trimmed_length(text);
  if (len == 0 || len > 999) return 1;
  return parse_integer(text.substr(0, len), value) ? 0 : 1;
}

int read_real_text(std::string_view text, double& value) {
  if (text.empty()) return 1;
  const std::size_t len = trimmed_length(text);
  if (len > 999) return 1;
  if (len == 0) {
    value = 0.0;
    return 0;
  }
  return parse_real(text.substr(0, len), value) ? 0 : 1;
}

int read_int_token(std::string_view token, int& value) {
  token = cut_to(token, 20);
  if (token.empty()) {
    value = 0;
    return 0;
  }
  return parse_integer(token, value) ? 0 : 1;
}

int read_real_token(std::string_view token, double& value) {
  token = cut_to(token, 20);
  if (token.empty()) {
    value = 0.0;
    return 0;
  }
  return parse_real(token, value) ? 0 : 1;
}

std::string format_int(long long value, int width) {
  std::array<char, 24> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  const auto len = static_cast<std::size_t>(res.ptr - buf.data());
  if (width < 0) width = 0;
  if (len > static_cast<std::size_t>(width)) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(buf.data(), len);
}

}  // namespace vcost
