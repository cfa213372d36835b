// Keyword variables: KEYWORD=value entries that may stand anywhere on a line.
//
// Each reader finds its entry by name, reads and tests the value and takes the
// entry out of the line, so that the positional entries can be counted
// afterwards as if the keyword entries had never been there. Every failure
// leaves through ReadFailure with {line} and {file} taken from `in`.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/frame/line_reader.h"
#include "store/control_file_store.h"

namespace vcost {

// A control data line from which keyword entries and option words are taken
// out before its positional entries are read. It keeps the line as it stood
// before the first change and where each part was taken out, so that a fault
// found on the changed line names the columns of its entry in the line as it
// stands in the file. Blanking and lower-casing in place need no record: they
// keep every position.
class EditedLine {
 public:
  // Changes in.current_line, as next_line left it: its faults name columns.
  explicit EditedLine(LineReader& in);
  // Changes `line`, whose place in a file is not known: its faults name the
  // whole line.
  EditedLine(const LineReader& in, std::string& line);
  EditedLine(const EditedLine&) = delete;
  EditedLine& operator=(const EditedLine&) = delete;

  // The line as it now stands.
  std::string& text() { return *line_; }
  const std::string& text() const { return *line_; }
  const LineReader& reader() const { return *in_; }

  // Takes the `count` characters at `pos` (0-based, in the line as it now
  // stands) out of the line.
  void erase(std::size_t pos, std::size_t count);

  // The columns in the file of the `count` characters at `pos` of the line as
  // it now stands. Nothing when the line's place is not known, for no
  // characters, or when a part taken out lay among them (they were not side
  // by side as written).
  std::optional<Columns> columns_at(std::size_t pos, std::size_t count) const;
  // columns_at for `entry`, a part of text(); nothing for any other text.
  std::optional<Columns> columns_of(std::string_view entry) const;

  // The fault of `finding` for the whole line.
  [[noreturn]] void fail(const finding::FindingTemplate& finding,
                         std::initializer_list<MessageValue> values = {}) const;
  // The fault of `finding` placed at `where`; a message that names no line
  // names no columns either.
  [[noreturn]] void fail_on(std::optional<Columns> where, const finding::FindingTemplate& finding,
                            std::initializer_list<MessageValue> values = {}) const;
  // The fault of `finding` placed on `entry`, a part of text().
  [[noreturn]] void fail_at(std::string_view entry, const finding::FindingTemplate& finding,
                            std::initializer_list<MessageValue> values = {}) const {
    fail_on(columns_of(entry), finding, values);
  }

  // Where the value of the keyword entry `keyword` stood, for the tests of
  // that value made after the entry was taken out.
  void note_value(std::string_view keyword, std::optional<Columns> where);
  // Nothing when no value of `keyword` was noted or its place is not known.
  std::optional<Columns> value_columns(std::string_view keyword) const;

 private:
  struct Erased {
    std::size_t pos;    // in the line as it stood when the part was taken out
    std::size_t count;
  };

  const LineReader* in_;
  std::string* line_;
  bool placed_;
  std::size_t lead_ = 0;
  std::string as_read_;
  std::vector<Erased> erased_;
  std::vector<std::pair<std::string, std::optional<Columns>>> values_;
};

// read_real_keyword / read_name_keyword: find `keyword` (lower case)
// anywhere on the line, read its value and take the entry out of the line,
// which is in lower case on return whether or not the keyword was present.
// A real goes into `value` (unchanged when absent); a name, in the letter
// case in which it was written, into `text` (cleared at entry). `name` is the
// upper-case name quoted in messages; {line} and {file} come from the reader.
// Fail through ReadFailure, placed on the value (on the keyword when no value
// follows it; on the second keyword when it is given twice); the value's
// place is noted in `line`. Return true when the keyword was present.
bool read_real_keyword(EditedLine& line, std::string_view keyword, std::string_view name, double& value);
bool read_name_keyword(EditedLine& line, std::string_view keyword, std::string_view name, std::string& text);
// The same on `line`, whose faults name the whole line.
bool read_real_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       double& value);
bool read_name_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       std::string& text);

// A count given through a keyword variable: the real rounded to the nearest
// integer, halves away from zero. A value with no 32-bit integer nearest to it
// (NaN, or beyond the integer range) fails with the cannot-read-value message
// of `name`, for the whole line.
int keyword_count(const LineReader& in, double value, std::string_view name);
// keyword_count whose fault is placed on the value of `keyword` noted in `line`.
int keyword_count(const EditedLine& line, double value, std::string_view keyword, std::string_view name);

enum class StopHours { hard, soft };

// read_stophours: reads HARDSTOPHOURS or SOFTSTOPHOURS from the first 1000
// characters of the line, and takes the entry out; the line keeps its letter
// case. Returns -1.1E100 when the entry is absent.
double read_stophours(EditedLine& line, StopHours which);
double read_stophours(const LineReader& in, std::string& line, StopHours which);

// get_absparmax: reads every ABSPARMAX(n)=value entry of the line (lower
// case) into `absparmax` (all ten reset first) and takes the entries out.
// Returns true when at least one entry was given.
bool get_absparmax(EditedLine& line, std::array<double, 10>& absparmax);
bool get_absparmax(const LineReader& in, std::string& line, std::array<double, 10>& absparmax);

// An absparmax element counts as set when it lies above this.
constexpr double kAbsparmaxSetAbove = -1.0000000409184788E35;
constexpr double kAbsparmaxUnset = -1.1000000450103266E35;

// ZEROSENVAL=value on line 6 (lower case): sets zerosenval and izerosenval
// and takes the entry out. Needs numcom and irefobs of lines 3.
void read_zerosenval(EditedLine& line, VornData& d);
void read_zerosenval(const LineReader& in, std::string& line, VornData& d);

// The keyword variables of each control data line with their tests, in the
// order in which they are taken out of the line. The forms on a plain
// `line` name the whole line in their faults.
// Line 2: FILEPARFILE, NPARSEC, NPARFILE, NEQUATION.
void take_line2_keywords(EditedLine& line, VornData& d);
void take_line2_keywords(const LineReader& in, std::string& line, VornData& d);
// Line 4 (after its five positional entries): RUN_SLOW_FAC, RUN_ABANDON_FAC,
// UPTESTLIM, UPTESTMIN. The UPTESTMIN/UPTESTLIM order test is separate because
// it comes after JACUPDATE.
void take_line4_keywords(EditedLine& line, VornData& d);
void take_line4_keywords(const LineReader& in, std::string& line, VornData& d);
void check_uptest_order(const EditedLine& line, const VornData& d);
void check_uptest_order(const LineReader& in, const VornData& d);
// Line 6 (after the bound-scaling words): JCOWARNTHRESH, JCOZEROTHRESH,
// ZEROSENVAL.
void take_line6_keywords(EditedLine& line, VornData& d);
void take_line6_keywords(const LineReader& in, std::string& line, VornData& d);
// Line 7: HARDSTOPHOURS and SOFTSTOPHOURS into stophours and softhard.
void take_line7_stophours(EditedLine& line, VornData& d);
void take_line7_stophours(const LineReader& in, std::string& line, VornData& d);

}  // namespace vcost
