// Keyword variables: KEYWORD=value entries that may stand anywhere on a line.
//
// Each reader finds its entry by name, reads and tests the value and takes the
// entry out of the line, so that the positional entries can be counted
// afterwards as if the keyword entries had never been there. Every failure
// leaves through ReadFailure with {line} and {file} taken from `in`.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "reader/frame/line_reader.h"
#include "store/control_file_store.h"

namespace vcost {

// read_real_keyword / read_name_keyword: find `keyword` (lower case)
// anywhere on `line`, read its value and take the entry out of the line,
// which is in lower case on return whether or not the keyword was present.
// A real goes into `value` (unchanged when absent); a name, in the letter
// case in which it was written, into `text` (cleared at entry). `name` is the
// upper-case name quoted in messages; {line} and {file} come from `in`. Fail
// through ReadFailure. Return true when the keyword was present.
bool read_real_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       double& value);
bool read_name_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       std::string& text);

// A count given through a keyword variable: the real rounded to the nearest
// integer, halves away from zero. A value with no 32-bit integer nearest to it
// (NaN, or beyond the integer range) fails with the cannot-read-value message
// of `name`.
int keyword_count(const LineReader& in, double value, std::string_view name);

enum class StopHours { hard, soft };

// read_stophours: reads HARDSTOPHOURS or SOFTSTOPHOURS from the first 1000
// characters of `line`, and takes the entry out; the line keeps its letter
// case. Returns -1.1E100 when the entry is absent.
double read_stophours(const LineReader& in, std::string& line, StopHours which);

// get_absparmax: reads every ABSPARMAX(n)=value entry of `line` (lower case)
// into `absparmax` (all ten reset first) and takes the entries out. Returns
// true when at least one entry was given.
bool get_absparmax(const LineReader& in, std::string& line, std::array<double, 10>& absparmax);

// An absparmax element counts as set when it lies above this.
constexpr double kAbsparmaxSetAbove = -1.0000000409184788E35;
constexpr double kAbsparmaxUnset = -1.1000000450103266E35;

// ZEROSENVAL=value on line 6 (lower case): sets zerosenval and izerosenval
// and takes the entry out. Needs numcom and irefobs of lines 3.
void read_zerosenval(const LineReader& in, std::string& line, VornData& d);

// The keyword variables of each control data line with their tests, in the
// order in which they are taken out of the line.
// Line 2: FILEPARFILE, NPARSEC, NPARFILE, NEQUATION.
void take_line2_keywords(const LineReader& in, std::string& line, VornData& d);
// Line 4 (after its five positional entries): RUN_SLOW_FAC, RUN_ABANDON_FAC,
// UPTESTLIM, UPTESTMIN. The UPTESTMIN/UPTESTLIM order test is separate because
// it comes after JACUPDATE.
void take_line4_keywords(const LineReader& in, std::string& line, VornData& d);
void check_uptest_order(const LineReader& in, const VornData& d);
// Line 6 (after the bound-scaling words): JCOWARNTHRESH, JCOZEROTHRESH,
// ZEROSENVAL.
void take_line6_keywords(const LineReader& in, std::string& line, VornData& d);
// Line 7: HARDSTOPHOURS and SOFTSTOPHOURS into stophours and softhard.
void take_line7_stophours(const LineReader& in, std::string& line, VornData& d);

}  // namespace vcost
