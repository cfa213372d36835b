// "* prior information": prrrd, in its plain form (one equation per line,
// with continuation lines) and its compressed form (labels, values, weights
// and groups first, then the non-zero factors as index triplets).
//
// Equation i lives in row nobs + i of the observation arrays. Its factors
// (in the compressed form, its triplets) are checked and not kept: they
// would fill the Jacobian storage x, which no later step reads.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/format_words.h"
#include "reader/frame/parallel_lines.h"
#include "reader/parameter_look_ahead.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/free_format.h"
#include "text/numbers.h"

namespace vcost {

namespace {

// The end-of-file message of the shared line rule names this section while
// it is read; restored on every way out.
class EndMessageScope {
 public:
  explicit EndMessageScope(LineReader& in) : in_(in), saved_(in.end) { in.end = &finding::kPriorUnexpectedEnd; }
  ~EndMessageScope() { in_.end = saved_; }
  EndMessageScope(const EndMessageScope&) = delete;
  EndMessageScope& operator=(const EndMessageScope&) = delete;

 private:
  LineReader& in_;
  const finding::FindingTemplate* saved_;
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
// and weight (kept for the Pareto section) and its group (-1 when it names
// none). Its factors are checked; no later step reads them.
struct PriorRecord {
  Name20 label;
  double oval = 0.0;
  double owght = 0.0;
  int group = -1;
};

// How the faults of an equation are met: without `lenient`, the first is
// thrown. With it (every fault is listed), the first is kept and the
// equation is parsed on to its end, its values taken as read; a token out
// of place loses track of where the equation ends, and parsing stops there.
struct EquationFaults {
  bool lenient = false;
  const UnknownValues* unknown = nullptr;  // what faulty lines before left unknown
  std::optional<ReadFailure> first;
  bool lost_track = false;

  // Meets the fault; true when parsing goes on.
  bool meet(ReadFailure f, bool out_of_place = false) {
    if (!lenient) fail_with(std::move(f));
    if (!first) first = std::move(f);
    if (out_of_place) lost_track = true;
    return !out_of_place;
  }
};

// Checks one parameter reference (rule for a parameter token); `token` is
// already in lower case, `as_read` the token in the current line, where its
// faults lie.
void check_term(const VornData& d, const LineReader& in, std::string_view token, std::string_view as_read,
               EquationFaults& faults) {
  const bool log_ref = starts_with(token, "log(");
  std::string_view name = token;
  if (log_ref) name = token.size() > 5 ? token.substr(4, token.size() - 5) : std::string_view{};
  name = cut_to(name, kParameterNameWidth);
  const int p = d.par_index.find(d.apar, name);
  const UnknownValues* unknown = faults.unknown;
  if (p < 1 || p > d.npar) {
    // A faulty parameter line that gave no name may have been meant to name it.
    if (!(unknown && unknown->unnamed_parameter))
      faults.meet(in.failure_at(as_read, finding::kPriorParameterUnknown));
    return;
  }
  if (unknown && unknown->parameters.contains(p)) return;
  const int code = d.itrans.get(p);
  const std::string_view stored = d.apar.get(p).view();
  const finding::FindingTemplate* fault = nullptr;
  if (code < 0) {
    fault = &finding::kPriorParameterFixedOrTied;
  } else if (log_ref && code == 0) {
    fault = &finding::kPriorLogOfUntransformed;
  } else if (!log_ref && code == 1) {
    fault = &finding::kPriorUntransformedOfLog;
  }
  if (fault != nullptr) faults.meet(in.failure_at(as_read, *fault, {{"name", stored}}));
}

// The parameters an equation line names, looked up ahead
// (parameter_look_ahead.h): the tokens after "*", inside log( ) or not.
class ParameterLookAhead {
 public:
  // Asks for the table slots of the parameters that `line` names.
  void ask_for_slots(const VornData& d, std::string_view line) {
    slots_.clear();
    const int len = static_cast<int>(trimmed_length(line));
    int left = 0;
    int right = 0;
    bool after_star = false;
    while (!slots_.full()) {
      next_word(line, len, left, right);
      if (left == 0) break;
      const std::string_view token =
          line.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1));
      if (after_star) {
        // The name as check_term compares it.
        std::string_view name = token;
        if (token.size() >= 4 && lower_ascii(token[0]) == 'l' && lower_ascii(token[1]) == 'o' &&
            lower_ascii(token[2]) == 'g' && token[3] == '(')
          name = token.size() > 5 ? token.substr(4, token.size() - 5) : std::string_view{};
        slots_.ask_for_slot<kParameterNameWidth>(d, name);
      }
      after_star = token == "*";
    }
  }

  // Asks for the name and code that the slots asked for point to.
  void ask_for_parameters(const VornData& d) { slots_.ask_for_parameters(d); }

 private:
  ParameterSlots slots_;
};

// Parses one equation from its first line in in.current_line. When the line ends
// before the equation does, the next line is read if `read_on`; otherwise
// returns false, having checked the first line's tokens. Reads nothing of the
// store but the parameters and the groups. Each fault lies on its token.
bool parse_equation(const VornData& d, LineReader& in, bool read_on, std::string& low, PriorRecord& rec,
                    EquationFaults& faults) {
  const bool keep_label = keeps_rows(d);
  Expect expect = Expect::label;
  double factor = 0.0;
  int left = 0;
  int right = 0;
  for (;;) {
    const std::string_view line(in.current_line);
    const int len = static_cast<int>(trimmed_length(line));
    next_word(line, len, left, right);
    if (left == 0) {
      if (!read_on) return false;
      in.next_line();  // the equation goes on on the next line
      left = right = 0;
      continue;
    }
    const std::string_view token =
        line.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1));
    if (token.front() == '&') continue;

    // A token out of place leaves where the equation ends unknown; an
    // unreadable number or a faulty name does not.
    const auto out_of_place = [&] { return faults.meet(in.failure_at(token, finding::kPriorUnreadable), true); };
    if (expect == Expect::label) {
      // The label is kept first: a faulty equation still names its row.
      if (keep_label || faults.lenient) {
        lower_into(cut_to(token, 20), low);
        rec.label.assign(low);
      }
      expect = Expect::factor;
    } else if (token == "=") {
      if (expect != Expect::term_done && !out_of_place()) return true;
      expect = Expect::value;
    } else if (token == "+" || token == "-") {
      if (expect != Expect::term_done && !out_of_place()) return true;
      expect = Expect::factor;
    } else if (token == "*") {
      if (expect != Expect::star && !out_of_place()) return true;
      expect = Expect::parameter;
    } else if (expect == Expect::factor) {
      if (read_real_text(token, factor) != 0) faults.meet(in.failure_at(token, finding::kPriorUnreadable));
      expect = Expect::star;
    } else if (expect == Expect::parameter) {
      lower_into(token, low);
      check_term(d, in, low, token, faults);
      expect = Expect::term_done;
    } else if (expect == Expect::value) {
      if (read_real_text(token, rec.oval) != 0) faults.meet(in.failure_at(token, finding::kPriorUnreadable));
      expect = Expect::weight;
    } else if (expect == Expect::weight) {
      if (read_real_text(token, rec.owght) != 0) faults.meet(in.failure_at(token, finding::kPriorUnreadable));
      if (is_blank(line.substr(static_cast<std::size_t>(right)))) {
        rec.group = -1;
        return true;
      }
      expect = Expect::group;
    } else if (expect == Expect::group) {
      lower_into(cut_to(token, 12), low);
      const int g = find_obs_group(d, low);
      if (g == 0) {
        const UnknownValues* unknown = faults.unknown;
        if (!(unknown && unknown->unnamed_observation_group))
          faults.meet(in.failure_at(token, finding::kPriorGroupUnknown, {{"group", low}}));
      }
      rec.group = g;
      return true;
    } else {
      if (!out_of_place()) return true;
    }
  }
}

// An equation line checked away from the store; an equation that goes on
// past its first line is left to the in-order reading.
class EquationCheck {
 public:
  explicit EquationCheck(const VornData& d) : d_(d) {}
  LineTake operator()(LineReader& in, PriorRecord& rec) {
    EquationFaults faults;
    return parse_equation(d_, in, false, low_, rec, faults) ? LineTake::item : LineTake::in_order;
  }

  // Before each line is checked, with the text after it: the slots of the
  // line after next are asked for, and what the next line's slots point to.
  void look_ahead(std::string_view rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view after = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!started_) {
      after_.ask_for_slots(d_, rest.substr(0, end));
      started_ = true;
    }
    // The slots of the next line were asked for one line ago: they are at hand.
    std::swap(next_, after_);
    next_.ask_for_parameters(d_);
    after_.ask_for_slots(d_, after.substr(0, after.find('\n')));
  }

 private:
  const VornData& d_;
  std::string low_;  // lower-cased token, reused
  ParameterLookAhead next_;
  ParameterLookAhead after_;
  bool started_ = false;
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
    if (keep_groups) d.nobgnm(row) = rec.group;
  };
  std::string low;  // lower-cased token, reused
  ParameterLookAhead look_ahead;
  read_items<PriorRecord>(
      in, d.nprior, EquationCheck(d), store,
      [&](long long i) {
        in.next_line();
        look_ahead.ask_for_slots(d, in.current_line);
        look_ahead.ask_for_parameters(d);
        PriorRecord rec;
        EquationFaults faults{ctx.all_faults, &ctx.unknown, std::nullopt, false};
        // Reading on past the equation's own fault may meet one that ends
        // the reading (the end of the file, say): it may follow from the
        // first, which is the one listed.
        bool ended = false;
        try {
          parse_equation(d, in, true, low, rec, faults);
        } catch (ReadFailure&) {
          if (!faults.first) throw;
          ended = true;
        }
        if (faults.first) {
          ctx.record_item_fault(std::move(*faults.first));
          ctx.unknown.row = true;
          if (rec.label.view().empty()) ctx.unknown.unnamed_row = true;
          if (ended || faults.lost_track) throw ReadingStopped{};
        }
        store(i, rec);
      },
      ctx.all_faults);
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
        line = in.current_line;
        return true;
      case LineReader::Raw::end:
        return false;
      case LineReader::Raw::error:
        break;
    }
    in.set_line_number(counted);
    in.fail(finding::kReadError);
  };
  const FreeReadResult result = free_format_read(source, items);
  in.set_line_number(counted);
  switch (result) {
    case FreeReadResult::ok:
      return;
    case FreeReadResult::end_of_file:
      in.fail(finding::kPriorUnexpectedEnd);
    case FreeReadResult::failure:
      break;
  }
  in.fail(finding::kCompressedPriorUnreadable);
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
    const bool unnamed = ctx.all_faults && ctx.unknown.unnamed_observation_group;
    if (g == 0 && !unnamed && !ctx.item_checked([&] { in.fail(finding::kPriorGroupUnknown, {{"group", group}}); }))
      ctx.unknown.row = true;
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
    // Which parameters are adjustable is not known past a faulty parameter line.
    const bool columns_known = !(ctx.all_faults && !ctx.unknown.parameters.empty());
    if (columns_known && (column < 1 || column > d.nespar)) in.fail(finding::kPriorColumnRange);
    if (row <= d.nobs || row > d.nxrow) in.fail(finding::kPriorRowRange);
  }
}

}  // namespace

void read_prior_information(ReadContext& ctx) {
  if (ctx.d.nprior <= 0) return;
  ctx.begin_section();
  require_header(ctx, "* prior information");
  EndMessageScope end_message(ctx.in);
  if (ctx.nprior_negative) {
    read_compressed_form(ctx);
  } else {
    read_plain_form(ctx);
  }
}

}  // namespace vcost
