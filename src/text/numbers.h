// The one integer syntax and the one real syntax of the system, and the
// integer-to-text conversion used by messages and the report.
//
// Integer: blanks ignored anywhere; optional sign, then digits; 32-bit range.
// Real: blanks ignored anywhere; optional sign, mantissa with at most one
// point, optional exponent (E, D or Q in either case, or a bare sign after the
// mantissa), exponent without digits counts as zero, |exponent| <= 9999,
// inf/infinity/nan words; conversion correctly rounded, locale independent.
#pragma once

#include <string>
#include <string_view>

#include "text/fields.h"

namespace vcost {

// Core conversions: `text` must hold something other than blanks (callers
// decide what a blank field means). Return true on success; on failure the
// value is left as it was. A real zero is always +0. A real beyond the range
// of a double reads as +-infinity, a tiny one as 0, without failure.
bool parse_integer(std::string_view text, int& value);
bool parse_real(std::string_view text, double& value);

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
