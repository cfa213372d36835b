/*
 * Pulls KEYWORD=value entries out of control data lines, stores the tested values in VornData and
 * shortens each line so that what remains can be read by position. The readers share one
 * EditedLine: each finds its keyword in the line as it now stands, works out columns, reads the
 * value, and only then erases the entry. Erasures are logged so that later offsets can be mapped
 * back to the line as read, and value places are noted so that range and cross checks made after
 * the erasure can still point at them. The take_line functions set defaults, call the readers in a
 * fixed order and test the results. Overloads on a plain string run the same code through a
 * temporary EditedLine that knows no columns.
 */
#include "reader/keyword_variables.h"

#include <algorithm>
#include <cmath>

#include "reader/frame/line_edit.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

// The copy in as_read_ is what every logged offset is finally measured against, so the object must
// be built before anything is taken out of in.current_line.
EditedLine::EditedLine(LineReader& in)
    : in_(&in), line_(&in.current_line), placed_(true), lead_(in.lead), as_read_(in.current_line) {}

// With placed_ false nothing is logged and columns_at gives nothing, so the same readers serve a
// string whose origin is unknown.
EditedLine::EditedLine(const LineReader& in, std::string& line) : in_(&in), line_(&line), placed_(false) {}

void EditedLine::erase(std::size_t pos, std::size_t count) {
  if (pos >= line_->size() || count == 0) return;
  // Clipped before it is logged: on a line of 10 characters erase(7, 9) logs {7, 3}. Logging 9
  // would shift every later position too far.
  count = std::min(count, line_->size() - pos);
  line_->erase(pos, count);
  if (placed_) erased_.push_back({pos, count});
}

std::optional<Columns> EditedLine::columns_at(std::size_t pos, std::size_t count) const {
  if (!placed_ || count == 0 || pos > line_->size() || count > line_->size() - pos) return std::nullopt;
  // Back through the parts taken out, last first: a position at or after
  // a part stood that much further on before it was taken out.
  std::size_t first = pos;
  // Both ends are mapped on their own, so a part taken out between them shows as a widened span.
  // After erase(2, 4), characters 3 to 4 map to 7 and 8, while characters 1 to 3 map to 1 and 7,
  // which is no longer a span of three.
  std::size_t last = pos + count - 1;
  // The order matters because each logged pos belongs to the line as it was at that erasure. With
  // {10, 4} logged first and {2, 3} second, position 8 goes to 11 and then to 15; walking forwards
  // would stop at 11.
  for (auto it = erased_.rbegin(); it != erased_.rend(); ++it) {
    if (first >= it->pos) first += it->count;
    if (last >= it->pos) last += it->count;
  }
  // The second test keeps the substr calls below inside the copy if the line has been made longer
  // by other means.
  if (last - first != count - 1 || last >= as_read_.size()) return std::nullopt;
  const std::string_view read(as_read_);
  const int characters = character_count(read.substr(first, count));
  if (characters == 0) return std::nullopt;
  // Offsets count from 0 and columns from 1, hence the + 1. Both the start and the width go
  // through character_count, so a column is not simply the offset in the string.
  const int column = static_cast<int>(lead_) + character_count(read.substr(0, first)) + 1;
  return Columns{column, column + characters - 1};
}

std::optional<Columns> EditedLine::columns_of(std::string_view entry) const {
  const char* const begin = line_->data();
  // Membership is decided by address, not by content: a copy of an entry with equal text gets no
  // columns. Views taken before an erase should not be passed, since the characters under them
  // have moved.
  if (entry.empty() || entry.data() < begin || entry.data() + entry.size() > begin + line_->size())
    return std::nullopt;
  return columns_at(static_cast<std::size_t>(entry.data() - begin), entry.size());
}

void EditedLine::fail(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values) const {
  in_->fail(finding, values);
}

void EditedLine::fail_on(std::optional<Columns> where, const finding::FindingTemplate& finding,
                         std::initializer_list<MessageValue> values) const {
  ReadFailure f = in_->failure(finding, values);
  // The columns are attached only when the failure carries a line; otherwise they are dropped and
  // the message stands alone.
  if (f.line) f.columns = where;
  fail_with(std::move(f));
}

void EditedLine::note_value(std::string_view keyword, std::optional<Columns> where) {
  values_.emplace_back(std::string(keyword), where);
}

std::optional<Columns> EditedLine::value_columns(std::string_view keyword) const {
  // The first note for a keyword wins, so reading the same keyword twice through one EditedLine
  // would leave the older place in use.
  for (const auto& [noted, where] : values_)
    if (noted == keyword) return where;
  return std::nullopt;
}

namespace {

constexpr std::size_t kKeywordNameWidth = 256;
constexpr std::size_t kStophoursWindow = 1000;

// Position just after the blanks that follow the "=" of an entry whose
// keyword ends before `from`.
std::size_t value_start(std::string_view line, std::size_t from) {
  // Relies on the caller having seen the "=" already: without one, npos + 1 wraps to 0 and the
  // scan would start at the head of the line.
  std::size_t v = line.find('=', from) + 1;
  while (v < line.size() && line[v] == ' ') ++v;
  return v;
}

// The position of `part`, a view into `line`, in that line.
std::size_t offset_in(std::string_view line, std::string_view part) {
  // Valid only for a view into the very same buffer; a view into a copy would give a meaningless
  // difference.
  return static_cast<std::size_t>(part.data() - line.data());
}

enum class KeywordValue { real, name };

// The one reading of a keyword entry; `value` or `text` receives it by `kind`.
bool read_keyword(EditedLine& e, std::string_view keyword, std::string_view name, KeywordValue kind, double& value,
                  std::string& text) {
  std::string& line = e.text();
  if (kind == KeywordValue::name) text.clear();
  keyword = trim_right(keyword);
  name = trim_right(name);
  // A name keeps the letter case in which it was written; everything else is
  // read from the lower-case line.
  std::string as_written;
  // Copied before the line is lowered. Lower-casing ASCII keeps the length, so an offset found in
  // the lowered line also fits this copy.
  if (kind == KeywordValue::name) as_written = line;
  to_lower_ascii(line);
  // An empty keyword is treated as absent, because find would otherwise match it at position 0.
  // The search takes any occurrence, even inside a longer word or another entry's value.
  const std::size_t p = keyword.empty() ? std::string::npos : line.find(keyword);
  if (p == std::string::npos) return false;

  // For a real this is a view into the line itself, so it and the views cut from it must not be
  // read after the erase below.
  const std::string_view source = kind == KeywordValue::name ? std::string_view(as_written) : std::string_view(line);
  // Where a part of `source` stands in the file.
  const auto columns = [&](std::size_t pos, std::size_t count) { return e.columns_at(pos, count); };
  const std::optional<Columns> at_keyword = columns(p, keyword.size());
  // The "=", the blanks and the value are looked for in the 256 characters that follow the keyword
  // and its blanks.
  std::string_view rest = trim_left(source.substr(p + keyword.size())).substr(0, 256);
  if (rest.empty() || rest.front() != '=') e.fail_on(at_keyword, finding::kKeywordValueUnreadable, {{"name", name}});
  rest = trim_left(rest.substr(1));
  if (rest.empty()) e.fail_on(at_keyword, finding::kKeywordValueUnreadable, {{"name", name}});

  const std::size_t v = offset_in(source, rest);
  bool quoted = false;
  std::optional<Columns> at_value;
  if (kind == KeywordValue::name) {
    std::string_view found;
    if (rest.front() == '\'' || rest.front() == '"') {
      // The same kind of quote must close the name, and within the window; a closing quote further
      // on only serves to mark how far the faulty entry reaches.
      std::size_t close = rest.find(rest.front(), 1);
      if (close == std::string_view::npos) {
        // The name as written runs to its closing quote, or to the end of
        // the line when it has none.
        const std::size_t beyond = source.find(rest.front(), v + 1);
        const std::size_t end = beyond == std::string_view::npos ? trimmed_length(source) : beyond + 1;
        e.fail_on(columns(v, end - v), finding::kKeywordFilenameUnreadable, {{"name", name}});
      }
      found = rest.substr(1, close - 1);
      quoted = true;
      at_value = columns(v, close + 1);
    } else {
      // An unquoted name ends at the first blank, so a name containing blanks has to be quoted.
      found = rest.substr(0, next_blank(rest, 0));
      at_value = columns(v, next_blank(source, v) - v);
    }
    found = cut_to(found, kKeywordNameWidth);
    if (is_blank(found)) e.fail_on(at_value, finding::kKeywordFilenameUnreadable, {{"name", name}});
    text.assign(found);
  } else {
    at_value = columns(v, next_blank(source, v) - v);
    double read = 0;
    if (read_real_text(rest.substr(0, next_blank(rest, 0)).substr(0, 25), read) != 0)
      e.fail_on(at_value, finding::kKeywordValueUnreadable, {{"name", name}});
    value = read;
  }
  // The place was worked out while the entry was still in the line; after the erase it could no
  // longer be found.
  e.note_value(keyword, at_value);

  // Take the entry out: keyword, "=", the blanks after it and the value.
  const std::size_t end = quoted ? line.find(line[v], v + 1) + 1 : next_blank(line, v);
  // The blanks around the entry stay and keep its neighbours apart. For "a nparsec=3 b", p is 2, v
  // is 10 and end is 11, so nine characters go and "a  b" is left.
  e.erase(p, end - p);
  // Searched only after the erase, so a keyword that occurs in its own value, as in a file name,
  // does not count as a second entry.
  if (const std::size_t again = line.find(keyword); again != std::string::npos)
    e.fail_on(columns(again, keyword.size()), finding::kKeywordTwice, {{"name", name}});
  return true;
}

}  // namespace

bool read_real_keyword(EditedLine& line, std::string_view keyword, std::string_view name, double& value) {
  std::string unused;
  return read_keyword(line, keyword, name, KeywordValue::real, value, unused);
}

bool read_name_keyword(EditedLine& line, std::string_view keyword, std::string_view name, std::string& text) {
  double unused = 0;
  return read_keyword(line, keyword, name, KeywordValue::name, unused, text);
}

bool read_real_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       double& value) {
  // The temporary goes away on return, and the noted value place with it; later tests on such a
  // line can only name the whole line.
  EditedLine e(in, line);
  return read_real_keyword(e, keyword, name, value);
}

bool read_name_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       std::string& text) {
  EditedLine e(in, line);
  return read_name_keyword(e, keyword, name, text);
}

namespace {

// The count nearest to `value`, or nothing when no 32-bit integer is.
std::optional<int> nearest_count(double value) {
  const double r = std::round(value);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  // Converting an out-of-range double to int is undefined, so this test must come before the cast.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<int>(r);
}

}  // namespace

int keyword_count(const LineReader& in, double value, std::string_view name) {
  const std::optional<int> n = nearest_count(value);
  if (!n) in.fail(finding::kKeywordValueUnreadable, {{"name", trim_right(name)}});
  return *n;
}

int keyword_count(const EditedLine& line, double value, std::string_view keyword, std::string_view name) {
  const std::optional<int> n = nearest_count(value);
  if (!n) line.fail_on(line.value_columns(keyword), finding::kKeywordValueUnreadable, {{"name", trim_right(name)}});
  return *n;
}

double read_stophours(EditedLine& e, StopHours which) {
  std::string& line = e.text();
  const std::string_view name = which == StopHours::hard ? "HARDSTOPHOURS" : "SOFTSTOPHOURS";
  const std::string_view key = which == StopHours::hard ? "hardstophours" : "softstophours";

  // A view, not a copy, so offsets found in it are also offsets in the line.
  const std::string_view window = std::string_view(line).substr(0, kStophoursWindow);
  const std::size_t p = find_lower(window, key);
  // The value for an absent entry is negative and a given limit must be above zero, so a caller
  // can tell the two apart by the sign alone.
  if (p == std::string_view::npos) return kUnsetHuge;

  const std::optional<Columns> at_keyword = e.columns_at(p, key.size());
  // The 25 characters include the "=" and any blanks after it, so wide spacing leaves less room
  // for the number.
  std::string_view rest = trim_left(window.substr(p + key.size())).substr(0, 25);
  if (rest.empty() || rest.front() != '=') e.fail_on(at_keyword, finding::kStophoursUnreadable, {{"name", name}});
  rest = trim_left(rest.substr(1));
  if (rest.empty()) e.fail_on(at_keyword, finding::kStophoursUnreadable, {{"name", name}});
  const std::size_t v = offset_in(line, rest);
  const std::optional<Columns> at_value = e.columns_at(v, next_blank(line, v) - v);
  double value = 0;
  if (read_real_text(rest.substr(0, next_blank(rest, 0)), value) != 0)
    e.fail_on(at_value, finding::kStophoursUnreadable, {{"name", name}});
  // NaN is refused with the zero-or-less values: a stop-hour limit caps the cost.
  if (!(value > 0)) e.fail_on(at_value, finding::kStophoursNotPositive, {{"name", name}});

  e.erase(p, next_blank(line, value_start(line, p + key.size())) - p);
  // The erase has moved later text forward, so this window reaches past the first 1000 characters
  // of the original line by the length of the entry removed.
  if (const std::size_t again = find_lower(std::string_view(line).substr(0, kStophoursWindow), key);
      again != std::string_view::npos)
    e.fail_on(e.columns_at(again, key.size()), finding::kKeywordTwice, {{"name", name}});
  // Returned in a local because the entry is gone from the line; unlike read_keyword, no value
  // place is noted here.
  return value;
}

double read_stophours(const LineReader& in, std::string& line, StopHours which) {
  EditedLine e(in, line);
  return read_stophours(e, which);
}

namespace {

// Position of the first character at or after p that is not a blank.
std::size_t skip_blanks(std::string_view line, std::size_t p) {
  while (p < line.size() && line[p] == ' ') ++p;
  return p;
}

}  // namespace

bool get_absparmax(EditedLine& e, std::array<double, 10>& absparmax) {
  std::string& line = e.text();
  // Filled with the unset mark, which lies below kAbsparmaxSetAbove; the test for a repeated index
  // depends on this.
  absparmax.fill(kAbsparmaxUnset);
  bool any = false;
  constexpr std::string_view kWord = "absparmax";
  // Each pass either fails or removes one entry, so the loop ends when the word is no longer
  // found. In "x absparmax(3) = 2.5 y" the offsets are p 2, open 11, close 13, equals 15, v 17 and
  // end 20; element 2 becomes 2.5 and "x  y" remains.
  for (;;) {
    // The entry is read where it stands and taken out whole once read:
    // "absparmax", blanks, "(", the index, ")", blanks, "=", blanks, the value.
    const std::size_t p = line.find(kWord);
    if (p == std::string::npos) return any;
    // Taken anew on each pass, since the erase at the end of the previous one changed the text
    // beneath it.
    const std::string_view text(line);
    // `last` is inclusive: the marked part runs from the keyword to the last character that was
    // still well formed.
    const auto from_keyword_to = [&](std::size_t last) { return e.columns_at(p, last + 1 - p); };
    const std::size_t open = skip_blanks(text, p + kWord.size());
    if (open >= text.size() || text[open] != '(')
      e.fail_on(from_keyword_to(p + kWord.size() - 1), finding::kAbsparmaxMalformed);
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) e.fail_on(from_keyword_to(open), finding::kAbsparmaxMalformed);
    if (close == open + 1) e.fail_on(from_keyword_to(close), finding::kAbsparmaxMalformed);
    // The index as written: the text between the parentheses without its
    // blanks (all of it, parentheses too, when it is nothing but blanks).
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const std::string_view index = trim_right(trim_left(inside));
    const std::optional<Columns> at_index =
        index.empty() ? e.columns_at(open, close + 1 - open) : e.columns_at(offset_in(text, index), index.size());
    int n = 0;
    if (read_int_token(inside.substr(0, 20), n) != 0) e.fail_on(at_index, finding::kAbsparmaxMalformed);
    if (n < 1 || n > 10) e.fail_on(at_index, finding::kAbsparmaxIndexRange);
    double& element = absparmax[static_cast<std::size_t>(n - 1)];
    // A repeated index is found by the element itself: a stored value lies above the threshold and
    // the unset mark below it, so no separate flags are kept.
    if (element > kAbsparmaxSetAbove) e.fail_on(at_index, finding::kAbsparmaxIndexTwice);

    const std::size_t equals = skip_blanks(text, close + 1);
    if (equals >= text.size() || text[equals] != '=') e.fail_on(from_keyword_to(close), finding::kAbsparmaxMalformed);
    const std::size_t v = skip_blanks(text, equals + 1);
    if (v >= text.size()) e.fail_on(from_keyword_to(equals), finding::kAbsparmaxValueUnreadable);
    // The value runs to the next blank, so two entries must be separated by one.
    const std::size_t end = next_blank(text, v);
    const std::optional<Columns> at_value = e.columns_at(v, end - v);
    double value = 0;
    if (read_real_token(text.substr(v, end - v).substr(0, 20), value) != 0)
      e.fail_on(at_value, finding::kAbsparmaxValueUnreadable);
    if (value <= 0) e.fail_on(at_value, finding::kAbsparmaxNotPositive);
    element = value;
    any = true;
    e.erase(p, end - p);
  }
}

bool get_absparmax(const LineReader& in, std::string& line, std::array<double, 10>& absparmax) {
  EditedLine e(in, line);
  return get_absparmax(e, absparmax);
}

void read_zerosenval(EditedLine& e, VornData& d) {
  std::string& line = e.text();
  constexpr std::string_view kWord = "zerosenval";
  const std::size_t p = line.find(kWord);
  if (p == std::string::npos) {
    // Only the flag is reset; d.zerosenval keeps its former content and has meaning only while
    // izerosenval is 1.
    d.izerosenval = 0;
    return;
  }
  const std::optional<Columns> at_keyword = e.columns_at(p, kWord.size());
  // The 50 characters start at the keyword, which uses ten of them; the "=", the blanks and the
  // value share the other forty.
  const std::string_view window = std::string_view(line).substr(p, 50);
  std::string_view rest = trim_left(window.substr(kWord.size()));
  if (rest.empty() || rest.front() != '=') e.fail_on(at_keyword, finding::kZerosenvalUnreadable);
  rest = trim_left(rest.substr(1));
  if (rest.empty()) e.fail_on(at_keyword, finding::kZerosenvalUnreadable);
  // When no blank or tab follows, find_first_of gives npos, the largest size_t, and min falls back
  // to the length of the rest.
  const std::size_t length = std::min(rest.find_first_of(" \t"), rest.size());
  // The value as written runs to the next blank or tab; where nothing
  // stands before one, the keyword is at fault.
  const std::size_t v = offset_in(line, rest);
  const std::size_t value_end = std::min(std::string_view(line).find_first_of(" \t", v), line.size());
  const std::optional<Columns> at_value = value_end > v ? e.columns_at(v, value_end - v) : at_keyword;
  double value = 0;
  if (read_real_text(rest.substr(0, length), value) != 0) e.fail_on(at_value, finding::kZerosenvalUnreadable);
  if (std::abs(value) >= 1.0E30)
    e.fail_on(at_value, finding::kZerosenvalTooLarge);
  d.zerosenval = value;

  // Found again from the line itself, and stepping over tabs as well as blanks. `length` is a
  // plain number, so it stays usable here.
  std::size_t after = line.find('=', p + kWord.size()) + 1;
  while (after < line.size() && (line[after] == ' ' || line[after] == '\t')) ++after;
  e.erase(p, after + length - p);
  d.izerosenval = 1;
  if (d.numcom == 1 && d.irefobs == 0)
    e.fail(finding::kZerosenvalNotUsed);
}

void read_zerosenval(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  read_zerosenval(e, d);
}

void take_line2_keywords(EditedLine& line, VornData& d) {
  // The file name goes first because the searches that follow match anywhere: with
  // "fileparfile=nparsec.dat" still in the line, the search for nparsec would stop inside the name
  // and fail for want of a "=".
  read_name_keyword(line, "fileparfile", "FILEPARFILE", d.fileparfile);
  auto count = [&](std::string_view keyword, std::string_view name) {
    double value = 0;
    read_real_keyword(line, keyword, name, value);
    // The sign is tested after rounding: -0.4 becomes 0 and passes, -0.5 becomes -1 and fails. An
    // absent keyword leaves 0.
    const int n = keyword_count(line, value, keyword, name);
    if (n < 0) line.fail_on(line.value_columns(keyword), finding::kKeywordCountNegative, {{"name", name}});
    return n;
  };
  d.nparsec = count("nparsec", "NPARSEC");
  d.nparfile = count("nparfile", "NPARFILE");
  d.nequation = count("nequation", "NEQUATION");

  // Both counts are above zero or both are zero. nparsec=2 alone fails here, 2 with nequation=5
  // passes, and 5 with nequation=2 is caught by the next test.
  if ((d.nparsec > 0) != (d.nequation > 0))
    line.fail(finding::kNequationNparsecOnlyOne);
  if (d.nparsec > d.nequation) line.fail_on(line.value_columns("nparsec"), finding::kNparsecExceedsNequation);
  if (d.nparfile > 0 && is_blank(d.fileparfile))
    line.fail(finding::kNparfileWithoutFile);
  // Together with the test before it, this makes the file name and a positive nparfile come as a
  // pair.
  if (d.nparfile == 0 && !is_blank(d.fileparfile))
    line.fail(finding::kFileparfileWithoutNparfile);
}

void take_line2_keywords(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_line2_keywords(e, d);
}

void take_line4_keywords(EditedLine& line, VornData& d) {
  double value = 5.0;
  read_real_keyword(line, "run_slow_fac", "RUN_SLOW_FAC", value);
  // The limit is the single-precision value of 1.199999, so 1.2 itself passes.
  if (value < 1.1999989748001099) line.fail_on(line.value_columns("run_slow_fac"), finding::kRunSlowFacTooSmall);
  d.run_slow_fac = value;

  // Set again before each read, since an absent keyword leaves `value` alone and the previous
  // factor would otherwise carry over.
  value = 0;
  read_real_keyword(line, "run_abandon_fac", "RUN_ABANDON_FAC", value);
  // Zero, also the default, is exempt from the lower limit; a negative factor is not.
  if (value != 0 && value < 1.19999)
    line.fail_on(line.value_columns("run_abandon_fac"), finding::kRunAbandonFacTooSmall);
  d.run_abandon_fac = value;

  value = -1;
  read_real_keyword(line, "uptestlim", "UPTESTLIM", value);
  d.uptestlim = keyword_count(line, value, "uptestlim", "UPTESTLIM");
  // -1 stands for not given and is accepted when written out as well. The range applies to the
  // rounded count: 2.6 becomes 3 and passes, 149.5 becomes 150 and fails.
  if (d.uptestlim != -1 && (d.uptestlim < 3 || d.uptestlim > 149))
    line.fail_on(line.value_columns("uptestlim"), finding::kUptestlimRange);

  value = -1;
  read_real_keyword(line, "uptestmin", "UPTESTMIN", value);
  d.uptestmin = keyword_count(line, value, "uptestmin", "UPTESTMIN");
  if (d.uptestmin != -1 && (d.uptestmin < 3 || d.uptestmin > 69))
    line.fail_on(line.value_columns("uptestmin"), finding::kUptestminRange);
}

void take_line4_keywords(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_line4_keywords(e, d);
}

void check_uptest_order(const EditedLine& line, const VornData& d) {
  // Runs only when both are set, and equal values pass. The columns come from the notes, so `line`
  // must be the object that take_line4_keywords worked on.
  if (d.uptestlim != -1 && d.uptestmin != -1 && d.uptestlim < d.uptestmin)
    line.fail_on(line.value_columns("uptestmin"), finding::kUptestminAboveUptestlim);
}

void check_uptest_order(const LineReader& in, const VornData& d) {
  if (d.uptestlim != -1 && d.uptestmin != -1 && d.uptestlim < d.uptestmin)
    in.fail(finding::kUptestminAboveUptestlim);
}

void take_line6_keywords(EditedLine& line, VornData& d) {
  double warn = 1.0E30;
  const bool has_warn = read_real_keyword(line, "jcowarnthresh", "JCOWARNTHRESH", warn);
  if (warn < 0) line.fail_on(line.value_columns("jcowarnthresh"), finding::kJcowarnthreshNegative);
  d.jcowarnthresh = warn;

  double zero = 0;
  const bool has_zero = read_real_keyword(line, "jcozerothresh", "JCOZEROTHRESH", zero);
  if (zero < 0) line.fail_on(line.value_columns("jcozerothresh"), finding::kJcozerothreshNegative);
  d.jcozerothresh = zero;

  // Applies only when both were written: the default of 1.0E30 for warn would otherwise reject
  // practically any zero threshold given alone. With warn 10, a zero threshold of 10 fails and 20
  // passes.
  if (has_warn && has_zero && warn > 0 && zero > 0 && zero <= warn)
    line.fail(finding::kJcoThresholdsOrder);
  // Must follow the two reads above: it searches for the lower-case word without lowering the line
  // itself, and read_real_keyword has done that even if its keyword was absent.
  read_zerosenval(line, d);
}

void take_line6_keywords(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_line6_keywords(e, d);
}

void take_line7_stophours(EditedLine& line, VornData& d) {
  // Stored before reading, so a line with neither keyword leaves the unset limit and softhard at
  // -1.
  d.stophours = kUnsetHuge;
  d.softhard = -1;
  const double hard = read_stophours(line, StopHours::hard);
  const double soft = read_stophours(line, StopHours::soft);
  // Above zero means given, since read_stophours fails on a written value of zero or less. For
  // example, hardstophours=2.5 alone gives stophours 2.5 and softhard 1.
  if (hard > 0 && soft > 0)
    line.fail(finding::kBothStophours);
  if (hard > 0) {
    d.stophours = hard;
    d.softhard = 1;
  } else if (soft > 0) {
    d.stophours = soft;
    d.softhard = 0;
  }
}

void take_line7_stophours(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_line7_stophours(e, d);
}

}  // namespace vcost
