#include "reader/keyword_variables.h"

#include <cmath>

#include "reader/frame/line_edit.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kKeywordNameWidth = 256;
constexpr std::size_t kStophoursWindow = 1000;

// Position just after the blanks that follow the "=" of an entry whose
// keyword ends before `from`.
std::size_t value_start(std::string_view line, std::size_t from) {
  std::size_t v = line.find('=', from) + 1;
  while (v < line.size() && line[v] == ' ') ++v;
  return v;
}

}  // namespace

namespace {

enum class KeywordValue { real, name };

// The one reading of a keyword entry; `value` or `text` receives it by `kind`.
bool read_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                  KeywordValue kind, double& value, std::string& text) {
  if (kind == KeywordValue::name) text.clear();
  keyword = trim_right(keyword);
  name = trim_right(name);
  // A name keeps the letter case in which it was written; everything else is
  // read from the lower-case line.
  std::string as_written;
  if (kind == KeywordValue::name) as_written = line;
  to_lower_ascii(line);
  const std::size_t p = keyword.empty() ? std::string::npos : line.find(keyword);
  if (p == std::string::npos) return false;

  const std::string_view source = kind == KeywordValue::name ? std::string_view(as_written) : std::string_view(line);
  std::string_view rest = trim_left(source.substr(p + keyword.size())).substr(0, 256);
  if (rest.empty() || rest.front() != '=') in.fail(finding::kKeywordValueUnreadable, {{"name", name}});
  rest = trim_left(rest.substr(1));
  if (rest.empty()) in.fail(finding::kKeywordValueUnreadable, {{"name", name}});

  bool quoted = false;
  if (kind == KeywordValue::name) {
    std::string_view found;
    if (rest.front() == '\'' || rest.front() == '"') {
      std::size_t close = rest.find(rest.front(), 1);
      if (close == std::string_view::npos) in.fail(finding::kKeywordFilenameUnreadable, {{"name", name}});
      found = rest.substr(1, close - 1);
      quoted = true;
    } else {
      found = rest.substr(0, next_blank(rest, 0));
    }
    found = cut_to(found, kKeywordNameWidth);
    if (is_blank(found)) in.fail(finding::kKeywordFilenameUnreadable, {{"name", name}});
    text.assign(found);
  } else {
    double v = 0;
    if (read_real_text(rest.substr(0, next_blank(rest, 0)).substr(0, 25), v) != 0)
      in.fail(finding::kKeywordValueUnreadable, {{"name", name}});
    value = v;
  }

  // Take the entry out: keyword, "=", the blanks after it and the value.
  const std::size_t v = value_start(line, p + keyword.size());
  const std::size_t end = quoted ? line.find(line[v], v + 1) + 1 : next_blank(line, v);
  line.erase(p, end - p);
  if (line.find(keyword) != std::string::npos) in.fail(finding::kKeywordTwice, {{"name", name}});
  return true;
}

}  // namespace

bool read_real_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       double& value) {
  std::string unused;
  return read_keyword(in, line, keyword, name, KeywordValue::real, value, unused);
}

bool read_name_keyword(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                       std::string& text) {
  double unused = 0;
  return read_keyword(in, line, keyword, name, KeywordValue::name, unused, text);
}

int keyword_count(const LineReader& in, double value, std::string_view name) {
  const double r = std::round(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0))
    in.fail(finding::kKeywordValueUnreadable, {{"name", trim_right(name)}});
  return static_cast<int>(r);
}

double read_stophours(const LineReader& in, std::string& line, StopHours which) {
  const std::string_view name = which == StopHours::hard ? "HARDSTOPHOURS" : "SOFTSTOPHOURS";
  const std::string_view key = which == StopHours::hard ? "hardstophours" : "softstophours";

  const std::string_view window = std::string_view(line).substr(0, kStophoursWindow);
  const std::size_t p = find_lower(window, key);
  if (p == std::string_view::npos) return kUnsetHuge;

  std::string_view rest = trim_left(window.substr(p + key.size())).substr(0, 25);
  if (rest.empty() || rest.front() != '=') in.fail(finding::kStophoursUnreadable, {{"name", name}});
  rest = trim_left(rest.substr(1));
  if (rest.empty()) in.fail(finding::kStophoursUnreadable, {{"name", name}});
  double value = 0;
  if (read_real_text(rest.substr(0, next_blank(rest, 0)), value) != 0)
    in.fail(finding::kStophoursUnreadable, {{"name", name}});
  // NaN is refused with the zero-or-less values: a stop-hour limit caps the cost.
  if (!(value > 0)) in.fail(finding::kStophoursNotPositive, {{"name", name}});

  const std::size_t v = value_start(line, p + key.size());
  line.erase(p, next_blank(line, v) - p);
  if (find_lower(std::string_view(line).substr(0, kStophoursWindow), key) != std::string_view::npos)
    in.fail(finding::kKeywordTwice, {{"name", name}});
  return value;
}

bool get_absparmax(const LineReader& in, std::string& line, std::array<double, 10>& absparmax) {
  absparmax.fill(kAbsparmaxUnset);
  bool any = false;
  for (;;) {
    const std::size_t p = line.find("absparmax");
    if (p == std::string::npos) return any;
    line.erase(p, 9);
    erase_blanks_at(line, p);
    if (p >= line.size() || line[p] != '(') in.fail(finding::kAbsparmaxMalformed);
    const std::size_t close = line.find(')', p + 1);
    if (close == std::string::npos || close == p + 1) in.fail(finding::kAbsparmaxMalformed);
    int n = 0;
    if (read_int_token(std::string_view(line).substr(p + 1, close - p - 1).substr(0, 20), n) != 0)
      in.fail(finding::kAbsparmaxMalformed);
    if (n < 1 || n > 10) in.fail(finding::kAbsparmaxIndexRange);
    double& element = absparmax[static_cast<std::size_t>(n - 1)];
    if (element > kAbsparmaxSetAbove) in.fail(finding::kAbsparmaxIndexTwice);

    line.erase(p, close - p + 1);
    erase_blanks_at(line, p);
    if (p >= line.size() || line[p] != '=') in.fail(finding::kAbsparmaxMalformed);
    line.erase(p, 1);
    erase_blanks_at(line, p);
    if (p >= line.size()) in.fail(finding::kAbsparmaxValueUnreadable);
    const std::size_t end = next_blank(line, p);
    double value = 0;
    if (read_real_token(std::string_view(line).substr(p, end - p).substr(0, 20), value) != 0)
      in.fail(finding::kAbsparmaxValueUnreadable);
    if (value <= 0) in.fail(finding::kAbsparmaxNotPositive);
    element = value;
    any = true;
    line.erase(p, end - p);
  }
}

void read_zerosenval(const LineReader& in, std::string& line, VornData& d) {
  constexpr std::string_view kWord = "zerosenval";
  const std::size_t p = line.find(kWord);
  if (p == std::string::npos) {
    d.izerosenval = 0;
    return;
  }
  const std::string_view window = std::string_view(line).substr(p, 50);
  std::string_view rest = trim_left(window.substr(kWord.size()));
  if (rest.empty() || rest.front() != '=') in.fail(finding::kZerosenvalUnreadable);
  rest = trim_left(rest.substr(1));
  if (rest.empty()) in.fail(finding::kZerosenvalUnreadable);
  const std::size_t length = std::min(rest.find_first_of(" \t"), rest.size());
  double value = 0;
  if (read_real_text(rest.substr(0, length), value) != 0) in.fail(finding::kZerosenvalUnreadable);
  if (std::abs(value) >= 1.0E30)
    in.fail(finding::kZerosenvalTooLarge);
  d.zerosenval = value;

  std::size_t v = line.find('=', p + kWord.size()) + 1;
  while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
  line.erase(p, v + length - p);
  d.izerosenval = 1;
  if (d.numcom == 1 && d.irefobs == 0)
    in.fail(finding::kZerosenvalNotUsed);
}

void take_line2_keywords(const LineReader& in, std::string& line, VornData& d) {
  read_name_keyword(in, line, "fileparfile", "FILEPARFILE", d.fileparfile);
  auto count = [&](std::string_view keyword, std::string_view name) {
    double value = 0;
    read_real_keyword(in, line, keyword, name, value);
    const int n = keyword_count(in, value, name);
    if (n < 0) in.fail(finding::kKeywordCountNegative, {{"name", name}});
    return n;
  };
  d.nparsec = count("nparsec", "NPARSEC");
  d.nparfile = count("nparfile", "NPARFILE");
  d.nequation = count("nequation", "NEQUATION");

  if ((d.nparsec > 0) != (d.nequation > 0))
    in.fail(finding::kNequationNparsecOnlyOne);
  if (d.nparsec > d.nequation) in.fail(finding::kNparsecExceedsNequation);
  if (d.nparfile > 0 && is_blank(d.fileparfile))
    in.fail(finding::kNparfileWithoutFile);
  if (d.nparfile == 0 && !is_blank(d.fileparfile))
    in.fail(finding::kFileparfileWithoutNparfile);
}

void take_line4_keywords(const LineReader& in, std::string& line, VornData& d) {
  double value = 5.0;
  read_real_keyword(in, line, "run_slow_fac", "RUN_SLOW_FAC", value);
  // The limit is the single-precision value of 1.199999, so 1.2 itself passes.
  if (value < 1.1999989748001099) in.fail(finding::kRunSlowFacTooSmall);
  d.run_slow_fac = value;

  value = 0;
  read_real_keyword(in, line, "run_abandon_fac", "RUN_ABANDON_FAC", value);
  if (value != 0 && value < 1.19999)
    in.fail(finding::kRunAbandonFacTooSmall);
  d.run_abandon_fac = value;

  value = -1;
  read_real_keyword(in, line, "uptestlim", "UPTESTLIM", value);
  d.uptestlim = keyword_count(in, value, "UPTESTLIM");
  if (d.uptestlim != -1 && (d.uptestlim < 3 || d.uptestlim > 149))
    in.fail(finding::kUptestlimRange);

  value = -1;
  read_real_keyword(in, line, "uptestmin", "UPTESTMIN", value);
  d.uptestmin = keyword_count(in, value, "UPTESTMIN");
  if (d.uptestmin != -1 && (d.uptestmin < 3 || d.uptestmin > 69))
    in.fail(finding::kUptestminRange);
}

void check_uptest_order(const LineReader& in, const VornData& d) {
  if (d.uptestlim != -1 && d.uptestmin != -1 && d.uptestlim < d.uptestmin)
    in.fail(finding::kUptestminAboveUptestlim);
}

void take_line6_keywords(const LineReader& in, std::string& line, VornData& d) {
  double warn = 1.0E30;
  const bool has_warn = read_real_keyword(in, line, "jcowarnthresh", "JCOWARNTHRESH", warn);
  if (warn < 0) in.fail(finding::kJcowarnthreshNegative);
  d.jcowarnthresh = warn;

  double zero = 0;
  const bool has_zero = read_real_keyword(in, line, "jcozerothresh", "JCOZEROTHRESH", zero);
  if (zero < 0) in.fail(finding::kJcozerothreshNegative);
  d.jcozerothresh = zero;

  if (has_warn && has_zero && warn > 0 && zero > 0 && zero <= warn)
    in.fail(finding::kJcoThresholdsOrder);
  read_zerosenval(in, line, d);
}

void take_line7_stophours(const LineReader& in, std::string& line, VornData& d) {
  d.stophours = kUnsetHuge;
  d.softhard = -1;
  const double hard = read_stophours(in, line, StopHours::hard);
  const double soft = read_stophours(in, line, StopHours::soft);
  if (hard > 0 && soft > 0)
    in.fail(finding::kBothStophours);
  if (hard > 0) {
    d.stophours = hard;
    d.softhard = 1;
  } else if (soft > 0) {
    d.stophours = soft;
    d.softhard = 0;
  }
}

}  // namespace vcost
