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

// Handles one parameter reference (rule for a parameter token) of equation
// row `row`; `token` is already in lower case.
void install_term(ReadContext& ctx, int row, std::string_view token, double factor) {
  VornData& d = ctx.d;
  const bool log_ref = starts_with(token, "log(");
  std::string_view name = token;
  if (log_ref) name = token.size() > 5 ? token.substr(4, token.size() - 5) : std::string_view{};
  name = cut_to(name, 12);
  const int p = d.par_index.find(d.apar, name);
  if (p < 1 || p > d.npar) ctx.in.fail(kBadParameter);
  const int code = d.itrans.get(p);
  const std::string_view stored = d.apar.get(p).view();
  if (code < 0) ctx.in.fail(kFixedOrTied, {{"name", stored}});
  if (log_ref && code == 0) ctx.in.fail(kLogOfUntransformed, {{"name", stored}});
  if (!log_ref && code == 1) ctx.in.fail(kUntransformedOfLog, {{"name", stored}});
  if (factor != 0.0) d.x.set(row, d.espar_column.get(p), factor);
}

void read_plain_form(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  const bool keep_rows = keeps_rows(d);
  const bool keep_groups = keeps_row_groups(d);
  std::string low;  // lower-cased token, reused
  for (int i = 1; i <= d.nprior; ++i) {
    const int row = d.nobs + i;
    Expect expect = Expect::label;
    bool minus = false;
    double factor = 0.0;
    in.next_line();
    int left = 0;
    int right = 0;
    for (;;) {
      const std::string_view line(in.cline);
      const int len = static_cast<int>(trimmed_length(line));
      getint(line, len, left, right);
      if (left == 0) {
        in.next_line();  // the equation goes on on the next line
        left = right = 0;
        continue;
      }
      const std::string_view token = line.substr(static_cast<std::size_t>(left - 1),
                                                 static_cast<std::size_t>(right - left + 1));
      if (token.front() == '&') continue;

      if (expect == Expect::label) {
        if (keep_rows) {
          lower_into(cut_to(token, 20), low);
          d.aobs(row).assign(low);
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
        install_term(ctx, row, low, factor);
        expect = Expect::term_done;
      } else if (expect == Expect::value) {
        double v = 0.0;
        if (drealrd(token, v) != 0) in.fail(kPriorError);
        if (keep_rows) d.oval(row) = v;
        expect = Expect::weight;
      } else if (expect == Expect::weight) {
        double w = 0.0;
        if (drealrd(token, w) != 0) in.fail(kPriorError);
        if (keep_rows) d.owght(row) = w;
        if (is_blank(line.substr(static_cast<std::size_t>(right)))) {
          if (keep_groups) d.nobgnm(row) = -1;
          break;
        }
        expect = Expect::group;
      } else if (expect == Expect::group) {
        lower_into(cut_to(token, 12), low);
        const int g = find_obs_group(d, low);
        if (g == 0) in.fail(kUnknownGroup, {{"group", low}});
        if (keep_groups) d.nobgnm(row) = g;
        break;
      } else {
        in.fail(kPriorError);
      }
    }
  }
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
