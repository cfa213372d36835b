// "* prior information": prrrd, in its plain form (one equation per line,
// with continuation lines) and its compressed form (labels, values, weights
// and groups first, then the non-zero factors as index triplets).
//
// Equation i lives in row nobs + i of the observation arrays and of the
// Jacobian store x; its factors go to the columns of the adjustable
// parameters. Rows of x start empty (the parameter data section allocates x
// just before), so nothing needs clearing here.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/parallel_lines.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/free_format.h"
#include "text/numbers.h"

namespace vcost {

namespace {

constexpr std::string_view kPriorEnd =
    "Unexpected end encountered to file {file} while reading prior information.";
constexpr std::string_view kPriorError = "Error reading prior information from line {line} of file {file}";
constexpr std::string_view kBadParameter =
    "Incorrect parameter name or improper syntax in prior information: line {line} of file {file}";
constexpr std::string_view kFixedOrTied =
    "Parameter cited in prior information is fixed or tied: parameter \"{name}\" on line {line} of file {file}";
constexpr std::string_view kLogOfUntransformed =
    "Untransformed parameter referenced as log-transformed in prior information: parameter \"{name}\" on line "
    "{line} of file {file}";
constexpr std::string_view kUntransformedOfLog =
    "Log transformed parameter referenced as untransformed in prior information: parameter \"{name}\" on line "
    "{line} of file {file}";
constexpr std::string_view kUnknownGroup = "Unrecognised observation group (\"{group}\") on line {line} of file {file}";
constexpr std::string_view kCompressedError =
    "Error reading compressed prior information on or near line {line} of file {file}";
constexpr std::string_view kColumnRange = "Adjustable parameter index out of range at or near line {line} of file {file}.";
constexpr std::string_view kRowRange = "Row index out of range at or near line {line} of file {file}.";

// The end-of-file message of the shared line rule names this section while
// it is read; restored on every way out.
class EndMessageScope {
 public:
  explicit EndMessageScope(LineReader& in) : in_(in), saved_(in.end_template) { in.end_template = kPriorEnd; }
  ~EndMessageScope() { in_.end_template = saved_; }
  EndMessageScope(const EndMessageScope&) = delete;
  EndMessageScope& operator=(const EndMessageScope&) = delete;

 private:
  LineReader& in_;
  std::string_view saved_;
};

// `text` lower-cased into `out` (a buffer reused from line to line).
void lower_into(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out) c = lower_ascii(c);
}

// `s` cut to `width` characters as a fixed-width name holds it, lower case.
void lower_cut(std::string& s, std::size_t width) {
  s.resize(cut_to(s, width).size());
  for (char& c : s) c = lower_ascii(c);
}

// Index of the observation group `name` (lower case, cut to 12), 0 when none.
int find_obs_group(const VornData& d, std::string_view name) {
  return d.obsgp_index.find(d.obgnme, name);
}

// ---- plain form -------------------------------------------------------------

enum class Expect { label, factor, star, parameter, term_done, value, weight, group };

// What an equation gives, as far as a later step reads it: its label, value
// and weight (kept for the Pareto section), its group (-1 when it names
// none) and its non-zero factors by column, in the order written.
struct PriorRecord {
  Name20 label;
  double oval = 0.0;
  double owght = 0.0;
  int group = -1;
  std::vector<std::pair<int, double>> cells;
};

// Checks one parameter reference (rule for a parameter token); `token` is
// already in lower case. Returns the parameter's column.
int check_term(const VornData& d, const LineReader& in, std::string_view token) {
  const bool log_ref = starts_with(token, "log(");
  std::string_view name = token;
  if (log_ref) name = token.size() > 5 ? token.substr(4, token.size() - 5) : std::string_view{};
  name = cut_to(name, 12);
  const int p = d.par_index.find(d.apar, name);
  if (p < 1 || p > d.npar) in.fail(kBadParameter);
  const int code = d.itrans.get(p);
  const std::string_view stored = d.apar.get(p).view();
  if (code < 0) in.fail(kFixedOrTied, {{"name", stored}});
  if (log_ref && code == 0) in.fail(kLogOfUntransformed, {{"name", stored}});
  if (!log_ref && code == 1) in.fail(kUntransformedOfLog, {{"name", stored}});
  return d.espar_column.get(p);
}

// Parses one equation from its first line in in.cline. When the line ends
// before the equation does, the next line is read if `read_on`; otherwise
// returns false, having checked the first line's tokens. Reads nothing of the
// store but the parameters and the groups.
bool parse_equation(const VornData& d, LineReader& in, bool read_on, std::string& low, PriorRecord& rec) {
  const bool keep_label = keeps_rows(d);
  Expect expect = Expect::label;
  bool minus = false;
  double factor = 0.0;
  int left = 0;
  int right = 0;
  for (;;) {
    const std::string_view line(in.cline);
    const int len = static_cast<int>(trimmed_length(line));
    getint(line, len, left, right);
    if (left == 0) {
      if (!read_on) return false;
      in.next_line();  // the equation goes on on the next line
      left = right = 0;
      continue;
    }
    const std::string_view token =
        line.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1));
    if (token.front() == '&') continue;

    if (expect == Expect::label) {
      if (keep_label) {
        lower_into(cut_to(token, 20), low);
        rec.label.assign(low);
      }
      expect = Expect::factor;
      minus = false;
    } else if (token == "=") {
      if (expect != Expect::term_done) in.fail(kPriorError);
      expect = Expect::value;
    } else if (token == "+" || token == "-") {
      if (expect != Expect::term_done) in.fail(kPriorError);
      minus = token == "-";
      expect = Expect::factor;
    } else if (token == "*") {
      if (expect != Expect::star) in.fail(kPriorError);
      expect = Expect::parameter;
    } else if (expect == Expect::factor) {
      if (drealrd(token, factor) != 0) in.fail(kPriorError);
      if (minus) factor = -factor;
      expect = Expect::star;
    } else if (expect == Expect::parameter) {
      lower_into(token, low);
      const int column = check_term(d, in, low);
      if (factor != 0.0) rec.cells.emplace_back(column, factor);
      expect = Expect::term_done;
    } else if (expect == Expect::value) {
      if (drealrd(token, rec.oval) != 0) in.fail(kPriorError);
      expect = Expect::weight;
    } else if (expect == Expect::weight) {
      if (drealrd(token, rec.owght) != 0) in.fail(kPriorError);
      if (is_blank(line.substr(static_cast<std::size_t>(right)))) {
        rec.group = -1;
        return true;
      }
      expect = Expect::group;
    } else if (expect == Expect::group) {
      lower_into(cut_to(token, 12), low);
      const int g = find_obs_group(d, low);
      if (g == 0) in.fail(kUnknownGroup, {{"group", low}});
      rec.group = g;
      return true;
    } else {
      in.fail(kPriorError);
    }
  }
}

// An equation line checked away from the store; an equation that goes on
// past its first line is left to the in-order reading.
class EquationCheck {
 public:
  explicit EquationCheck(const VornData& d) : d_(d) {}
  LineTake operator()(LineReader& in, PriorRecord& rec) {
    return parse_equation(d_, in, false, low_, rec) ? LineTake::item : LineTake::in_order;
  }

 private:
  const VornData& d_;
  std::string low_;  // lower-cased token, reused
};

void read_plain_form(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  const bool keep_rows = keeps_rows(d);
  const bool keep_groups = keeps_row_groups(d);
  const auto store = [&](long long i, const PriorRecord& rec) {
    const int row = d.nobs + static_cast<int>(i);
    if (keep_rows) {
      d.aobs(row) = rec.label;
      d.oval(row) = rec.oval;
      d.owght(row) = rec.owght;
    }
    // A later factor for the same parameter replaces an earlier one.
    for (const auto& [column, factor] : rec.cells) d.x.set(row, column, factor);
    if (keep_groups) d.nobgnm(row) = rec.group;
  };
  std::string low;  // lower-cased token, reused
  read_items<PriorRecord>(in, d.nprior, EquationCheck(d), store, [&](long long i) {
    in.next_line();
    PriorRecord rec;
    parse_equation(d, in, true, low, rec);
    store(i, rec);
  });
}

// ---- compressed form -----------------------------------------------------------

// One free-format read from the control file. The line counter goes up by
// one per read, however many lines the read takes, as the inversion manager
// counts them; the messages therefore say "on or near" a line. A read that
// fails or runs out of lines leaves with the section's message.
void free_read(LineReader& in, const std::vector<FreeItem>& items) {
  const long long counted = in.line_number() + 1;
  const LineSource source = [&in, counted](std::string_view& line) {
    switch (in.read_raw()) {
      case LineReader::Raw::line:
        line = in.cline;
        return true;
      case LineReader::Raw::end:
        return false;
      case LineReader::Raw::error:
        break;
    }
    in.set_line_number(counted);
    in.fail(msg::kReadError);
  };
  const FreeReadResult result = free_format_read(source, items);
  in.set_line_number(counted);
  switch (result) {
    case FreeReadResult::ok:
      return;
    case FreeReadResult::end_of_file:
      in.fail(kPriorEnd);
    case FreeReadResult::failure:
      break;
  }
  in.fail(kCompressedError);
}

void read_compressed_form(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  const bool keep_rows = keeps_rows(d);
  const bool keep_groups = keeps_row_groups(d);
  // An empty value of a read leaves its item as it was: the store's element
  // for the row's own fields, the previous read's value for the others.
  std::string label;
  std::string group;
  double value = 0.0;
  double weight = 0.0;
  const std::vector<FreeItem> equation{FreeItem::text(label, 20), FreeItem::real(value), FreeItem::real(weight),
                                       FreeItem::text(group, 12)};
  for (int i = 1; i <= d.nprior; ++i) {
    const int row = d.nobs + i;
    label.assign(d.aobs.get(row).view());
    value = d.oval.get(row);
    weight = d.owght.get(row);
    free_read(in, equation);
    if (keep_rows) {
      lower_cut(label, 20);
      d.aobs(row).assign(label);
      d.oval(row) = value;
      d.owght(row) = weight;
    }
    lower_cut(group, 12);
    const int g = find_obs_group(d, group);
    if (g == 0) in.fail(kUnknownGroup, {{"group", group}});
    if (keep_groups) d.nobgnm(row) = g;
  }

  int n = 0;
  free_read(in, {FreeItem::integer(n)});
  int column = 0;
  int row = 0;
  double factor = 0.0;
  const std::vector<FreeItem> triplet{FreeItem::integer(column), FreeItem::integer(row), FreeItem::real(factor)};
  for (int k = 1; k <= n; ++k) {
    free_read(in, triplet);
    if (column < 1 || column > d.nespar) in.fail(kColumnRange);
    if (row <= d.nobs || row > d.nxrow) in.fail(kRowRange);
    // Only non-zero cells are held; a zero replaces an earlier factor.
    if (factor == 0.0) {
      d.x.erase(row, column);
    } else {
      d.x.set(row, column, factor);
    }
  }
}

}  // namespace

void read_prior_information(ReadContext& ctx) {
  if (ctx.d.nprior <= 0) return;
  require_header(ctx.in, "* prior information");
  EndMessageScope end_message(ctx.in);
  if (ctx.nprior_negative) {
    read_compressed_form(ctx);
  } else {
    read_plain_form(ctx);
  }
}

}  // namespace vcost
