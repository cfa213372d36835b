// "* parameter data": the parameter lines, then whatever equation,
// file-parameter and tied-parameter lines are still due, then the checks and
// the declarations of the arrays that the later sections fill.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equation/equation.h"
#include "reader/frame/parallel_lines.h"
#include "reader/parameter_look_ahead.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/find_byte.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr int kUntransformed = 0;
constexpr int kLog = 1;
constexpr int kFixed = -1000000;
constexpr int kTiedNoParent = -99999999;

constexpr std::size_t kWordWidth = 20;
constexpr std::size_t kNameWidth = 12;
constexpr long long kEquationTextPerEquation = 300;
constexpr double kAbsparmaxUnset = -1.0E35;
constexpr std::string_view kObservationGroupsHeader = "* observation gr";

[[noreturn]] void fail_no_memory() { fail_with(finding::kNoMemory); }

// What a parameter line gives, as far as a later step reads it.
struct ParameterRecord {
  Name12 name;
  int itrans = 0;
  int ipargp = 0;
};

// PARCHGLIM: 0 "relative", 1 "factor", -N for "absolute(N)". `entry` is the
// entry as written, `word` its first 20 characters; its faults lie on `entry`.
int change_limit_code(const VornData& d, const LineReader& in, std::string_view entry, int itrans) {
  const std::string_view word = cut_to(entry, kWordWidth);
  if (word == "relative") return 0;
  if (word == "factor") return 1;
  if (word.size() < 10 || word.substr(0, 8) != "absolute" || word[8] != '(' || word.back() != ')')
    in.illegal_entry_at(entry);
  int n = 0;
  if (read_int_token(word.substr(9, word.size() - 10), n) != 0)
    in.fail_at(entry, finding::kAbsoluteIndexUnreadable);
  if (n < 1 || n > 10) in.fail_at(entry, finding::kAbsoluteIndexRange);
  if (d.absparmax[static_cast<std::size_t>(n - 1)] < kAbsparmaxUnset) {
    const std::string index = format_int(n);
    in.fail_at(entry, finding::kAbsoluteIndexUnassigned, {{"N", index}});
  }
  if (itrans == kLog)
    in.fail_at(entry, finding::kAbsoluteLimitOnLog);
  return -n;
}

// The entries of a parameter line (lower case, at least 9 entries). Reads
// nothing of the store but the groups, the absolute change limits and
// NUMCOM, so that lines can be checked on two threads. A fault of one entry
// lies on that entry; the bounds in the wrong order, on the line.
void check_parameter_line(const VornData& d, const LineReader& in, const LineFields& f, ParameterRecord& r) {
  r.name.assign(f[1]);
  const std::string_view word = cut_to(f[2], kWordWidth);

  int itrans = 0;
  if (word == "log") {
    itrans = kLog;
  } else if (word == "none") {
    itrans = kUntransformed;
  } else if (word == "tied") {
    itrans = kTiedNoParent;
  } else if (word == "fixed") {
    itrans = kFixed;
  } else {
    in.illegal_entry_at(f[2]);
  }
  r.itrans = itrans;
  // PARCHGLIM, the values and bounds, SCALE, OFFSET and DERCOM are checked
  // here and read by no later step, so they are not kept.
  change_limit_code(d, in, f[3], itrans);

  const double pval = in.real_entry(f, 4);
  const double parlbnd = in.real_entry(f, 5);
  const double parubnd = in.real_entry(f, 6);
  // Written so that a NaN fails them too.
  if (itrans == kLog && !(pval > 0.0)) in.illegal_entry_at(f[4]);
  if (itrans == kLog && !(parlbnd > 0.0)) in.illegal_entry_at(f[5]);
  if (itrans >= 0 && !(parlbnd < parubnd)) in.illegal_entry();

  const std::string_view group = cut_to(f[7], kWordWidth);
  if (group == "none") {
    if (itrans >= 0)
      in.fail_at(f[7], finding::kAdjustableInGroupNone);
    r.ipargp = 0;
  } else {
    const int g = d.pargp_index.find(d.pargnme, group);
    if (g == 0) in.fail_at(f[7], finding::kUnknownParameterGroup, {{"group", group}});
    r.ipargp = g;
  }

  if (in.real_entry(f, 8) == 0.0) in.fail_at(f[8], finding::kScaleZero);
  in.real_entry(f, 9);  // OFFSET
  if (f.count() >= 10) {
    const int dercom = in.int_entry(f, 10);
    if (dercom < 1 || dercom > d.numcom)
      in.fail_at(f[10], finding::kDercomRange);
  }
}

// A parameter line (lower case, split into `f`, not a file parameter): its
// name first, so that a faulty line still names its parameter, then its
// entries.
void check_parameter_entries(const VornData& d, const LineReader& in, const LineFields& f, ParameterRecord& r) {
  if (f.count() >= 1) r.name.assign(f[1]);
  if (f.count() < 9) in.insufficient_entries();
  check_parameter_line(d, in, f, r);
}

// A phase-1 line checked away from the store: a parameter line is an item;
// an equation or file-parameter line is left to the in-order reading.
class ParameterLineCheck {
 public:
  explicit ParameterLineCheck(const VornData& d) : d_(d) {}
  LineTake operator()(LineReader& in, ParameterRecord& r) {
    const std::string& line = in.current_line;
    if (find_byte(line.data(), line.size(), '=') != line.size()) return LineTake::in_order;
    to_lower_ascii(in.current_line);
    f_.split(in.current_line);
    if (f_.count() >= 2 && cut_to(f_[2], kWordWidth) == "file_parameter") return LineTake::in_order;
    check_parameter_entries(d_, in, f_, r);
    return LineTake::item;
  }

 private:
  const VornData& d_;
  LineFields f_;
};

// The two parameters a tied-parameter line names, looked up ahead
// (parameter_look_ahead.h): while a line is read, the slots of the line
// after next are asked for, and what the next line's slots point to (its
// tie state too).
class TiedLineLookAhead {
 public:
  TiedLineLookAhead(const VornData& d, const std::vector<std::uint8_t>& state) : d_(d), state_(state) {}

  // `ahead`: the unread text after the current line.
  void ask(std::string_view ahead) {
    const std::size_t end = ahead.find('\n');
    if (end == std::string_view::npos) return;
    std::swap(next_, after_);
    // The next line's slots were asked for one line ago: they are at hand.
    next_.ask_for_parameters(d_, [this](int p) {
      const auto at = static_cast<std::size_t>(p);
      return at < state_.size() ? &state_[at] : nullptr;
    });
    const std::string_view after = ahead.substr(end + 1);
    ask_for_slots(after.substr(0, after.find('\n')), after_);
  }

 private:
  // The first two fields of `line`, as find_parameter compares them.
  void ask_for_slots(std::string_view line, ParameterSlots& slots) {
    slots.clear();
    fields_.split(line);
    for (int j = 1; j <= 2 && j <= fields_.count(); ++j) slots.ask_for_slot<kWordWidth>(d_, fields_[j]);
  }

  const VornData& d_;
  const std::vector<std::uint8_t>& state_;
  LineFields fields_;  // reused from line to line
  ParameterSlots next_;
  ParameterSlots after_;
};

class ParameterDataReader {

 public:
  explicit ParameterDataReader(ReadContext& ctx) : ctx_(ctx), d_(ctx.d), in_(ctx.in), files_(*ctx.files) {}

  void read() {
    ctx_.begin_section();
    read_items<ParameterRecord>(
        in_, d_.npar, ParameterLineCheck(d_), [this](long long i, const ParameterRecord& r) { store_parameter(i, r); },
        [this](long long i) { read_until_parameter_line(static_cast<int>(i)); }, ctx_.all_faults);
    to_lower_ascii(in_.current_line);
    // Parameters are looked up by name only from here on; indexing them in
    // one pass is much faster than one by one between the lines.
    // A name given twice keeps its first index; the census says where.
    if (d_.par_index.insert_all(d_.apar, d_.npar)) ctx_.census_hints.suspect = true;
    if (second_phase_needed()) read_second_phase();
    check_counts();
    count_adjustable_parameters();
    allocate_later_sections();
    check_jacobian_shortcuts();
    ctx_.begin_section();
    if (!starts_with(in_.current_line, kObservationGroupsHeader)) require_header(ctx_, "* observation groups");
  }

 private:
  void store_parameter(long long i, const ParameterRecord& r) {
    d_.apar(i) = r.name;
    d_.itrans(i) = r.itrans;
    d_.ipargp(i) = r.ipargp;
  }

  // Phase 1: equation and file-parameter lines may come before parameter i.
  void read_until_parameter_line(int i) {
    for (;;) {
      in_.next_line();
      const std::size_t eq = in_.current_line.find('=');
      to_lower_ascii(in_.current_line);
      if (eq != std::string::npos) {
        ctx_.item_checked([&] {
          // Here "=" in column 1 is a syntax fault before the line is an
          // equation at all, so it comes before the equation count.
          if (eq == 0) improper_equation_syntax();
          read_equation(eq);
        });
        continue;
      }
      fields_.split(in_.current_line);
      if (fields_.count() >= 2 && cut_to(fields_[2], kWordWidth) == "file_parameter") {
        read_file_parameter();
        continue;
      }
      ParameterRecord r;
      if (!ctx_.item_checked([&] { check_parameter_entries(d_, in_, fields_, r); })) {
        // Its transformation, bounds and group are unknown; its name, when
        // its line gave one, is known.
        r.itrans = kFixed;
        r.ipargp = 0;
        ctx_.unknown.parameters.insert(i);
        if (r.name.view().empty()) ctx_.unknown.unnamed_parameter = true;
      }
      store_parameter(i, r);
      return;
    }
  }

  void read_file_parameter() {
    if (nfile_ >= d_.nparfile)
      in_.fail_ending(finding::kCountExceeded, {{"items", "file-parameters"}, {"limit", "NPARFILE"}});
    ++nfile_;
    d_.apar(static_cast<long long>(d_.npar) + nfile_).assign(fields_[1]);
  }

  // An equation line with "=" in column 1 (the fault lies on that "="). A
  // faulty equation is still one of the equations, where the count has room
  // for it, so that the count check after the section does not report a
  // shortage the file lacks.
  [[noreturn]] void improper_equation_syntax() {
    if (neq_ < d_.nequation) ++neq_;
    in_.fail_at(std::string_view(in_.current_line).substr(0, 1), finding::kImproperEquationSyntax);
  }

  // An equation line, already in lower case, with its first "=" at `eq`
  // (0-based); it defines one secondary parameter. The count comes first,
  // then "=" in column 1.
  void read_equation(std::size_t eq) {
    if (neq_ >= d_.nequation)
      in_.fail_ending(finding::kCountExceeded, {{"items", "equations"}, {"limit", "NEQUATIONS"}});
    if (eq == 0) improper_equation_syntax();
    const std::string name(cut_to(std::string_view(in_.current_line).substr(0, eq), kNameWidth));

    // The expression replaces the line, left-justified; the columns of the
    // line as written that came before it are counted first.
    std::size_t cut = eq + 1;
    while (cut < in_.current_line.size() && in_.current_line[cut] == ' ') ++cut;
    const int columns_before =
        static_cast<int>(in_.lead) + character_count(std::string_view(in_.current_line).substr(0, cut));
    in_.current_line.erase(0, cut);
    if (install_equation(in_.current_line, equation_fault_) != 0) {
      ReadFailure failure =
          in_.prefixed_failure(finding::kEquationLinePrefix, equation_fault_.code, equation_fault_.message);
      failure.columns = expression_columns(columns_before);
      // A faulty equation still counts, and still names its secondary
      // parameter, where the counts have room for them.
      ++neq_;
      if (secondary_index(name) == 0 && nsec_ < d_.nparsec) add_secondary(name);
      fail_with(std::move(failure));
    }

    const std::string_view text = trim_right(in_.current_line);
    const long long limit = kEquationTextPerEquation * d_.nequation;
    const long long end = static_cast<long long>(d_.eqn_text.size()) + static_cast<long long>(text.size());
    if (end > limit)
      fail_ending_with(finding::kEquationTextsTooLong);
    // Positions in eqn_text are 32-bit in the store.
    if (end > INT_MAX) fail_no_memory();
    const int k = neq_ + 1;
    d_.eqn_text.append(text);
    d_.eqn_text_fin(k) = static_cast<int>(end);

    int sec = secondary_index(name);
    if (sec == 0) {
      if (nsec_ >= d_.nparsec)
        in_.fail_ending(finding::kCountExceeded, {{"items", "secondary parameters"}, {"limit", "NPARSEC"}});
      sec = add_secondary(name);
    }
    d_.eqn2sec(k) = sec;
    neq_ = k;
  }

  // The columns of the part of the expression (in current_line) that
  // equation_fault_ names, where it names one; `columns_before` columns of the
  // line came before the expression.
  std::optional<Columns> expression_columns(int columns_before) const {
    const std::string_view text(in_.current_line);
    const std::size_t at = equation_fault_.at;
    if (at == std::string_view::npos || equation_fault_.length == 0 || at + equation_fault_.length > text.size())
      return std::nullopt;
    const int first = columns_before + character_count(text.substr(0, at)) + 1;
    return Columns{first, first + character_count(text.substr(at, equation_fault_.length)) - 1};
  }

  // Secondary parameter s is held in apar after the parameters and the file parameters.
  std::string_view secondary_name(int s) const {
    return d_.apar.get(static_cast<long long>(d_.npar) + d_.nparfile + s).view();
  }
  int secondary_index(const std::string& name) const {
    return sec_index_.find(name, [this](int s) { return secondary_name(s); });
  }
  int add_secondary(const std::string& name) {
    const int sec = ++nsec_;
    d_.apar(static_cast<long long>(d_.npar) + d_.nparfile + sec).assign(name);
    sec_index_.insert(sec, [this](int s) { return secondary_name(s); });
    return sec;
  }

  bool second_phase_needed() {
    for (int i = 1; i <= d_.npar; ++i) {
      if (d_.itrans.get(i) == kTiedNoParent) tied_.push_back(i);
    }
    return !tied_.empty() || neq_ != d_.nequation || nsec_ != d_.nparsec || nfile_ != d_.nparfile;
  }

  // Phase 2: equation, file-parameter and tied-parameter lines up to the
  // observation groups header.
  void read_second_phase() {
    // Whether a parameter is tied, and whether its parent is known, is kept
    // apart from the itrans code: -p for parent p can coincide with the fixed
    // code or the no-parent code when there are a million parameters or more.
    constexpr std::uint8_t kNotTied = 0, kNoParent = 1, kHasParent = 2;
    std::vector<std::uint8_t> state;
    if (!tied_.empty()) {
      state.assign(static_cast<std::size_t>(d_.npar) + 1, kNotTied);
      for (int p : tied_) state[static_cast<std::size_t>(p)] = kNoParent;
    }
    auto tie_state = [&](int p) -> std::uint8_t {
      return state.empty() ? kNotTied : state[static_cast<std::size_t>(p)];
    };

    TiedLineLookAhead look_ahead(d_, state);
    for (;;) {
      in_.next_line();
      look_ahead.ask(in_.unread_bytes());
      to_lower_ascii(in_.current_line);
      if (starts_with(in_.current_line, kObservationGroupsHeader)) break;
      const std::size_t eq = in_.current_line.find('=');
      if (eq != std::string::npos) {
        ctx_.item_checked([&] { read_equation(eq); });
        continue;
      }
      fields_.split(in_.current_line);
      if (fields_.count() >= 2 && cut_to(fields_[2], kWordWidth) == "file_parameter") {
        read_file_parameter();
        continue;
      }
      ctx_.item_checked([&] {
        if (fields_.count() < 2) in_.insufficient_entries();
        // A parameter whose line was faulty may or may not be tied, and its
        // parent may or may not be adjustable: those checks are not made.
        const int p = find_parameter(fields_[1]);
        const bool p_known = p != 0 && !ctx_.unknown.parameters.contains(p);
        if (p_known && tie_state(p) == kNotTied)
          in_.fail_at(fields_[1], finding::kNotTiedParameter, {{"name", cut_to(fields_[1], kWordWidth)}});
        // The line gives p its parent line, faulty or not.
        if (p_known) state[static_cast<std::size_t>(p)] = kHasParent;
        const int parent = find_parameter(fields_[2]);
        if (p == 0 || parent == 0 || !p_known) return;
        if (parent == p) in_.fail_at(fields_[2], finding::kTiedToItself);
        if (!ctx_.unknown.parameters.contains(parent) && d_.itrans.get(parent) < 0)
          in_.fail_at(fields_[2], finding::kTiedToFixedOrTied);
        d_.itrans(p) = -parent;
      });
    }

    for (int p : tied_) {
      if (state[static_cast<std::size_t>(p)] == kNoParent) {
        const std::string name = d_.apar.get(p).str();
        fail_with(finding::kTiedWithoutParent, {{"name", name}});
      }
    }
  }

  // The parameter named by `entry` (a field of the current line, its first
  // 20 characters compared); 0 only where a faulty line may have been meant
  // to name it (and then the line's checks that need it are not made).
  int find_parameter(std::string_view entry) const {
    const std::string_view name = cut_to(entry, kWordWidth);
    const int p = d_.par_index.find(d_.apar, name);
    if (p == 0 && !(ctx_.all_faults && ctx_.unknown.unnamed_parameter))
      in_.fail_at(entry, finding::kUnrecognisedParameter, {{"name", name}});
    return p;
  }

  void check_counts() const {
    if (d_.nequation > 0) {
      if (neq_ != d_.nequation) in_.fail(finding::kCountShort, {{"items", "equations"}});
      if (nsec_ != d_.nparsec) in_.fail(finding::kCountShort, {{"items", "secondary parameters"}});
    }
    if (d_.nparfile > 0 && nfile_ != d_.nparfile) in_.fail(finding::kCountShort, {{"items", "file-parameters"}});
    if (d_.svda != 0 && d_.nequation > 0)
      fail_with(finding::kSecondaryWithSvdAssist);
  }

  // nespar: the parameters neither fixed nor tied.
  void count_adjustable_parameters() {
    int nespar = 0;
    for (int i = 1; i <= d_.npar; ++i) {
      if (d_.itrans.get(i) >= 0) ++nespar;
    }
    d_.nespar = nespar;
    if (nespar == 0) in_.fail(finding::kNoAdjustableParameters);
  }

  void allocate_later_sections() {
    const long long nxrow = static_cast<long long>(d_.nobs) + static_cast<long long>(d_.nprior);
    if (nxrow > INT_MAX) fail_no_memory();
    d_.nxrow = static_cast<int>(nxrow);
    if (d_.ifinstopflag != 0 && d_.nprior == 0) {
      d_.xdim1 = d_.xdim2 = 1;
    } else {
      d_.xdim1 = d_.nxrow;
      d_.xdim2 = d_.nespar;
    }
    d_.x.allocate(d_.xdim1, d_.xdim2);

    d_.tempfle.allocate(d_.ntplfle);
    d_.infle.allocate(d_.ntplfle);
    d_.insfle.allocate(d_.ninsfle);
    d_.outfle.allocate(d_.ninsfle);
    d_.obgnme.allocate(d_.nobsgp);
    d_.covind.allocate(d_.nobsgp);
    d_.gtarg.allocate(d_.nobsgp, -1.1E35);
    d_.regulgroup.allocate(d_.nobsgp, 0);
    d_.aobs.allocate(nxrow);
    d_.oval.allocate(nxrow);
    d_.owght.allocate(nxrow);
    d_.nobgnm.allocate(nxrow);
    d_.comlin.allocate(d_.numcom);
    d_.covfile.allocate(d_.nobsgp);
    d_.modval_o.allocate(nxrow);
  }

  void check_jacobian_shortcuts() const {
    if (d_.randomjac != 0 && (d_.isiminc != 0 || d_.isiminccalc != 0))
      fail_with(finding::kRandomJacobianWithSimultaneous);
    // These files are named on lines read long before: the faults lie there.
    if (d_.iblankjco == 1 && !files_.exists(d_.blankfile)) {
      const std::string name = quoted_file_name(d_.blankfile);
      in_.fail_naming(finding::kBlankingFileMissing, {{"blankfile", name}}, ctx_.blanking_file_place);
    }
    if (d_.isiminc != 0 && !files_.exists(d_.sifile)) {
      const std::string name = quoted_file_name(d_.sifile);
      in_.fail_naming(finding::kSiFileMissing, {{"sifile", name}}, ctx_.si_file_place);
    }
  }

  ReadContext& ctx_;
  VornData& d_;
  LineReader& in_;
  const FileAccess& files_;
  LineFields fields_;  // fields of the current line
  int neq_ = 0;        // equations read so far
  int nsec_ = 0;       // distinct secondary parameters met so far
  int nfile_ = 0;      // file parameters met so far
  NameIndex sec_index_;  // secondary-parameter name -> its number (1 .. nparsec)
  std::vector<int> tied_;  // tied parameters, in order
  EquationFault equation_fault_;
};

}  // namespace

void read_parameter_data(ReadContext& ctx) { ParameterDataReader(ctx).read(); }

}  // namespace vcost
