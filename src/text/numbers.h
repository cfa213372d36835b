// The one integer syntax and the one real syntax of the system, and the
// integer-to-text conversion used by messages and the report.
//
// Integer: blanks ignored anywhere; optional sign, then digits; 32-bit range.
// Real: blanks ignored anywhere; optional sign, mantissa with at most one
// point, optional exponent (E, D or Q in either case, or a bare sign after the
// mantissa), exponent without digits counts as zero, |exponent| <= 9999,
// inf/infinity/nan words; conversion correctly rounded, locale independent.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/byte_words.h"
#include "text/fields.h"
#include "text/fixed_text.h"

namespace vcost {

// Core conversions: `text` must hold something other than blanks (callers
// decide what a blank field means). Return true on success; on failure the
// value is left as it was. A real zero is always +0. A real beyond the range
// of a double reads as +-infinity, a tiny one as 0, without failure.
bool parse_integer(std::string_view text, int& value);
bool parse_real(std::string_view text, double& value);

namespace detail {

inline constexpr bool is_exponent_letter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
}

inline constexpr long long kMaxExponent = 9999;

// Up to 15 digits make an integer below 2^53, and 10^0..10^22 are exact doubles.
inline constexpr std::size_t kExactDigits = 15;
inline constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The bytes of `w` below byte n (n from 1 to 8) that are no digit, each as
// its top bit. A byte from 10 up (after taking away "0") gets its top bit
// from the sum, one from 128 up from itself; a carry out of a byte can only
// mark the next one as well, which sends such a text the long way.
inline std::uint64_t non_digit_bytes(std::uint64_t w, std::size_t n) {
  const std::uint64_t t = w ^ 0x3030303030303030ULL;
  const std::uint64_t marks = ((t + 0x7676767676767676ULL) | t) & 0x8080808080808080ULL;
  return n >= 8 ? marks : marks & ((std::uint64_t{1} << (8 * n)) - 1);
}

// Whether `text` is a sign and up to 16 digits and points, with one point at
// most and a digit besides it (34.608832, -2, .5): a form that always reads.
// Eight characters at a time, with no branch on where the digits end.
inline bool is_short_decimal(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  if (n != 0 && (*p == '+' || *p == '-')) {
    ++p;
    --n;
  }
  if (n == 0 || n > 16) return false;
  const std::size_t low_n = n < 8 ? n : 8;
  const std::uint64_t low = non_digit_bytes(load_word(p, low_n), low_n);
  const std::uint64_t high = n > 8 ? non_digit_bytes(load_word(p + 8, n - 8), n - 8) : 0;
  if ((low | high) == 0) return true;
  if (n < 2) return false;
  const bool one = low != 0 ? (low & (low - 1)) == 0 && high == 0 : (high & (high - 1)) == 0;
  if (!one) return false;
  const std::size_t at = low != 0 ? static_cast<std::size_t>(std::countr_zero(low)) / 8
                                  : 8 + static_cast<std::size_t>(std::countr_zero(high)) / 8;
  return p[at] == '.';
}

// The common case in one pass: a number written without blanks, with at
// most kExactDigits digits (leading zeros included) and a decimal exponent
// that keeps both operands of the conversion exact. Computes exactly what
// parse_real computes for such a number; returns false, leaving `value`
// alone, for anything else, which parse_real then reads in full. Without
// kValue only the form is checked: every number of that form reads, and
// `value` is left alone.
template <bool kValue = true>
inline bool parse_plain_real(std::string_view text, double& value) {
  if constexpr (!kValue) {
    if (is_short_decimal(text)) return true;
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Leading zeros add nothing to `whole`; within kExactDigits digits it
  // cannot wrap, and beyond them it is not used.
  std::uint64_t whole = 0;
  const char* const int_start = p;
  for (; p != end && is_ascii_digit(*p); ++p) whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
  auto digits = static_cast<std::size_t>(p - int_start);
  std::size_t frac_digits = 0;
  if (p != end && *p == '.') {
    const char* const frac_start = ++p;
    for (; p != end && is_ascii_digit(*p); ++p) whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
    frac_digits = static_cast<std::size_t>(p - frac_start);
    digits += frac_digits;
  }
  if (digits == 0 || digits > kExactDigits) return false;
  long long exponent = 0;
  if (p != end) {
    if (!is_exponent_letter(*p)) return false;
    ++p;
    bool exp_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exp_negative = *p++ == '-';
    for (; p != end; ++p) {
      if (!is_ascii_digit(*p)) return false;
      exponent = exponent * 10 + (*p - '0');
      if (exponent > kMaxExponent) return false;
    }
    if (exp_negative) exponent = -exponent;
  }
  if constexpr (!kValue) return true;
  // Every zero is +0, whatever its sign and exponent.
  if (whole == 0) {
    value = 0.0;
    return true;
  }
  // The value is whole * 10^pow10.
  const long long pow10 = exponent - static_cast<long long>(frac_digits);
  if (pow10 < -22 || pow10 > 22) return false;
  const double w = static_cast<double>(whole);
  const double magnitude = pow10 >= 0 ? w * kPowers[pow10] : w / kPowers[-pow10];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace detail

// The most characters a number's columns may span.
inline constexpr std::size_t kMaxNumberColumns = 99;

// read_int_columns / read_real_columns: read characters left..right
// (1-based, inclusive) of `line` as an integer or a real. A blank field reads
// as zero; a field of more than 99 characters fails, and so do left < 1 and
// right < left. Positions past the end of `line` are its blank padding.
// Returns 0 on success, 1 on failure.
int read_int_columns(int left, int right, std::string_view line, int& value);
int read_real_columns(int left, int right, std::string_view line, double& value);

// The same over one field.
int read_int_field(std::string_view line, FieldPos p, int& value);
int read_real_field(std::string_view line, FieldPos p, double& value);

// read_int_text: the whole text is an integer; a blank text or a text of more than
// 999 characters fails. read_real_text: the whole text is a real; an empty text or
// one of more than 999 characters fails, a blank one reads as zero.
int read_int_text(std::string_view text, int& value);
int read_real_text(std::string_view text, double& value);

// read_int_token / read_real_token: a 20-character token (only its first 20 characters are
// looked at); a blank token reads as zero.
int read_int_token(std::string_view token, int& value);
int read_real_token(std::string_view token, double& value);

// format_int: the decimal form of `value`, as it stands left-justified in a text
// of `width` characters (no blanks returned); width asterisks when it does
// not fit.
std::string format_int(long long value, int width = 20);

}  // namespace vcost
