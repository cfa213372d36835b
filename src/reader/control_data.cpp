// "* control data": the eight fixed lines. Keyword variables and option words
// are taken out of a line first (on line 4 after its five positional
// entries), so the positional entries are counted as if they were not there.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "reader/keyword_variables.h"
#include "reader/frame/line_edit.h"
#include "reader/option_words.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// A word entry: its first `width` characters, compared whole.
std::string_view word_entry(const LineFields& f, int j, std::size_t width = 20) { return cut_to(f[j], width); }

// Whether a field of a line as written belongs to an entry that is taken out
// before the positional entries are read: a keyword variable (a field
// holding "=", or the value after a field that ends in "=") or an
// observation re-referencing word.
bool taken_out_field(std::string_view field, std::string_view before) {
  std::string lower(field);
  to_lower_ascii(lower);
  if (lower.find('=') != std::string::npos) return true;
  if (!before.empty() && before.back() == '=') return true;
  return lower == "noobsreref" || lower == "orr_not_first" || starts_with(lower, "obsreref");
}

// The columns, in the line as written (`written`, left-justified, `lead`
// blanks cut), of the positional entries `left` that remain once the
// keyword variables and option words are taken out. Nothing for any of them
// where the written fields do not match the remaining ones one for one.
std::vector<std::optional<Columns>> positional_columns(std::string_view written, std::size_t lead,
                                                       const LineFields& left) {
  const int n = std::min(left.count(), LineFields::kCapacity);
  std::vector<std::optional<Columns>> columns(static_cast<std::size_t>(n));
  const LineFields all(written);
  std::vector<std::optional<Columns>> found;
  std::string_view before;
  for (int j = 1; j <= std::min(all.count(), LineFields::kCapacity); ++j) {
    const std::string_view field = all[j];
    if (!taken_out_field(field, before)) {
      const std::size_t k = found.size();
      if (k >= static_cast<std::size_t>(n) || !equal_ignoring_case(field, left[static_cast<int>(k) + 1])) {
        return std::vector<std::optional<Columns>>(static_cast<std::size_t>(n));
      }
      found.push_back(columns_in_line(written, lead, field));
    }
    before = field;
  }
  if (found.size() != static_cast<std::size_t>(n)) return std::vector<std::optional<Columns>>(static_cast<std::size_t>(n));
  return found;
}

// A count of a control data line: its value and where it stands.
DeclaredCount declared_count(std::string_view name, long long value, long long line,
                             const std::vector<std::optional<Columns>>& columns, int j) {
  DeclaredCount c;
  c.name = name;
  c.value = value;
  c.line = line;
  if (j >= 1 && static_cast<std::size_t>(j) <= columns.size()) c.columns = columns[static_cast<std::size_t>(j - 1)];
  return c;
}

// A count given by a keyword variable on the line as written: the columns of
// its value; where the line does not hold it, where it may be written in.
DeclaredCount keyword_count_place(std::string_view name, std::string_view keyword, long long value, long long line,
                                  std::string_view written, std::size_t lead) {
  DeclaredCount c;
  c.name = name;
  c.value = value;
  c.line = line;
  std::string lower(written);
  to_lower_ascii(lower);
  const std::size_t p = lower.find(keyword);
  if (p == std::string::npos) {
    c.insert_at = static_cast<int>(lead) + character_count(written) + 1;
    c.insert_before = " " + std::string(name) + "=";
    return c;
  }
  std::size_t v = p + keyword.size();
  while (v < lower.size() && lower[v] == ' ') ++v;
  if (v >= lower.size() || lower[v] != '=') return c;
  ++v;
  while (v < lower.size() && lower[v] == ' ') ++v;
  std::size_t end = v;
  while (end < lower.size() && lower[end] != ' ' && lower[end] != '\t') ++end;
  c.columns = columns_in_line(written, lead, written.substr(v, end - v));
  return c;
}

// RSTFLE VORNMODE
void read_line1(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  to_lower_ascii(in.current_line);
  const LineFields f(in.current_line);
  if (f.count() < 2) in.insufficient_entries();

  const std::string_view restart = word_entry(f, 1);
  if (restart == "restart")
    d.rstfle = 1;
  else if (restart == "norestart")
    d.rstfle = 0;
  else
    in.illegal_entry();

  const std::string_view mode = word_entry(f, 2);
  if (mode == "estimation")
    d.vornmode = VornMode::estimation;
  else if (mode == "prediction")
    in.fail(finding::kPredictionMode);
  else if (starts_with(mode, "regul"))
    d.vornmode = VornMode::regularisation;
  else if (starts_with(mode, "pareto"))
    d.vornmode = VornMode::pareto;
  else
    in.illegal_entry();
}

// NPAR NOBS NPARGP NPRIOR NOBSGP [MAXCOMPDIM [DERZEROLIM]]
void read_line2(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  const std::string written = in.current_line;
  const std::size_t lead = in.lead;
  take_line2_keywords(in, in.current_line, d);
  const LineFields f(in.current_line);
  const int n = f.count();
  if (n == 4) in.fail(finding::kNobsgpMissing);
  if (n < 4) in.insufficient_entries();

  d.npar = in.int_entry(f, 1);
  d.nobs = in.int_entry(f, 2);
  d.npargp = in.int_entry(f, 3);
  int nprior = in.int_entry(f, 4);
  if (nprior < 0) {
    // A negative NPRIOR announces compressed prior information; the one
    // value without a positive counterpart is refused.
    if (nprior == INT_MIN) in.illegal_entry();
    ctx.nprior_negative = true;
    nprior = -nprior;
  }
  d.nprior = nprior;
  d.nobsgp = in.int_entry(f, 5);
  if (d.npar < 1 || d.nobs < 1 || d.npargp < 1 || d.nobsgp < 1) in.illegal_entry();

  const int maxcompdim = n >= 6 ? in.int_entry(f, 6) : 0;
  const double derzerolim = n >= 7 ? in.real_entry(f, 7) : 0.0;
  if (d.npar > 1000000) in.fail(finding::kTooManyParameters);
  if (maxcompdim > 1) in.fail(finding::kMaxcompdimNotZero);
  if (derzerolim != 0) in.fail(finding::kDerzerolimNotZero);
  if (d.vornmode == VornMode::pareto && d.nobsgp < 2)
    in.fail(finding::kParetoTooFewGroups);

  const long long line = in.line_number();
  const std::vector<std::optional<Columns>> columns = positional_columns(written, lead, f);
  DeclaredCounts& c = ctx.counts;
  c.npar = declared_count("NPAR", d.npar, line, columns, 1);
  c.nobs = declared_count("NOBS", d.nobs, line, columns, 2);
  c.npargp = declared_count("NPARGP", d.npargp, line, columns, 3);
  c.nprior = declared_count("NPRIOR", d.nprior, line, columns, 4);
  c.nobsgp = declared_count("NOBSGP", d.nobsgp, line, columns, 5);
  c.nprior_negative = ctx.nprior_negative;
  c.nequation = keyword_count_place("NEQUATION", "nequation", d.nequation, line, written, lead);
  c.nparsec = keyword_count_place("NPARSEC", "nparsec", d.nparsec, line, written, lead);
  c.nparfile = keyword_count_place("NPARFILE", "nparfile", d.nparfile, line, written, lead);
}

// NTPLFLE NINSFLE PRECIS DPOINT [NUMCOM JACFILE MESSFILE]
void read_line3(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  const std::string written = in.current_line;
  const std::size_t lead = in.lead;
  to_lower_ascii(in.current_line);
  take_obsreref_words(in, in.current_line, d);
  const LineFields f(in.current_line);
  const int n = f.count();
  if (n < 4) in.insufficient_entries();
  const long long line = in.line_number();
  const std::vector<std::optional<Columns>> columns = positional_columns(written, lead, f);
  const auto record_counts = [&] {
    DeclaredCounts& c = ctx.counts;
    c.ntplfle = declared_count("NTPLFLE", d.ntplfle, line, columns, 1);
    c.ninsfle = declared_count("NINSFLE", d.ninsfle, line, columns, 2);
    c.numcom = declared_count("NUMCOM", d.numcom, line, columns, n >= 7 ? 5 : 0);
    // NUMCOM comes with JACFILE and MESSFILE: it can be written in only
    // after the four entries that a line without it holds.
    if (n == 4 && columns.size() == 4 && columns[3]) {
      c.numcom.insert_at = columns[3]->last + 1;
      c.numcom.insert_before = " ";
      c.numcom.insert_after = " 0 0";
    }
  };

  d.ntplfle = in.int_entry(f, 1);
  d.ninsfle = in.int_entry(f, 2);
  if (d.ntplfle < 1 || d.ninsfle < 1) in.illegal_entry();

  const std::string_view precis = word_entry(f, 3);
  if (precis == "single")
    d.precis = 0;
  else if (precis == "double")
    d.precis = 1;
  else
    in.illegal_entry();

  const std::string_view point = word_entry(f, 4);
  if (point == "point")
    d.nopnt = 0;
  else if (point == "nopoint")
    d.nopnt = 1;
  else
    in.illegal_entry();

  if (n < 7) {
    d.numcom = 1;
    record_counts();
    return;
  }
  d.numcom = in.int_entry(f, 5);
  if (d.numcom < 1) in.illegal_entry();

  const int jacfile = in.int_entry(f, 6);
  if (jacfile == -1 || jacfile == 1 || jacfile == 2)
    in.fail(finding::kExternalDerivatives);
  if (jacfile != 0) in.illegal_entry();

  const int messfile = in.int_entry(f, 7);
  if (messfile == 1)
    in.fail(finding::kMessageFiles);
  if (messfile != 0) in.illegal_entry();

  if (d.numcom > 1 && d.orr_not_first == 1)
    in.fail(finding::kOrrNotFirstWithCommands);
  record_counts();
}

// RLAMBDA1 RLAMFAC PHIRATSUF PHIREDLAM NUMLAM [JACUPDATE]
void read_line4(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  {
    // The five leading entries are read before anything is taken out.
    const LineFields f(in.current_line);
    if (f.count() < 5) in.insufficient_entries();
    d.rlambda1 = in.real_entry(f, 1);
    d.rlamfac = in.real_entry(f, 2);
    d.phiratsuf = in.real_entry(f, 3);
    d.phiredlam = in.real_entry(f, 4);
    d.numlam = in.int_entry(f, 5);
  }
  take_line4_keywords(in, in.current_line, d);
  take_forgive_words(in, in.current_line, d);

  const LineFields f(in.current_line);
  if (f.count() < 6) {
    d.jacupdate = 0;
  } else {
    const int jacupdate = in.int_entry(f, 6);
    if (jacupdate < 0) in.fail(finding::kJacupdateNegative);
    if (f.count() >= 7) in.illegal_entry();
    d.jacupdate = jacupdate;
  }
  check_uptest_order(in, d);
}

// RELPARMAX FACPARMAX FACORIG [IBOUNDSTICK [UPVECBEND]]
void read_line5(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  to_lower_ascii(in.current_line);
  const bool any_absparmax = get_absparmax(in, in.current_line, d.absparmax);
  const LineFields f(in.current_line);
  const int n = f.count();
  if (n < 3) {
    if (any_absparmax) in.fail(finding::kNonAbsparmaxEntriesShort);
    in.insufficient_entries();
  }
  d.relparmax = in.real_entry(f, 1);
  d.facparmax = in.real_entry(f, 2);
  d.facorig = in.real_entry(f, 3);

  d.iboundstick = 0;
  d.upvecbend = 0;
  if (n < 4) return;
  d.iboundstick = in.int_entry(f, 4);
  if (d.iboundstick < 0) in.illegal_entry();
  if (n < 5) return;
  d.upvecbend = in.int_entry(f, 5);
  if (d.upvecbend != 0 && d.upvecbend != 1) in.illegal_entry();
}

// PHIREDSWH [NOPTSWITCH] [SPLITSWH] [DOAUI] [DOSENREUSE]
void read_line6(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  to_lower_ascii(in.current_line);
  take_boundscale_words(in, in.current_line, d);
  take_line6_keywords(in, in.current_line, d);
  LineFields f(in.current_line);
  if (f.count() < 1) in.insufficient_entries();
  d.phiredswh = in.real_entry(f, 1);

  // An integer followed by a real is NOPTSWITCH followed by SPLITSWH; the
  // real is then taken out so that the option slots follow NOPTSWITCH.
  d.splitswh = 0;
  if (f.count() >= 3) {
    int noptswitch = 0;
    double splitswh = 0;
    if (read_int_field(f.line(), f.pos(2), noptswitch) == 0 && read_real_field(f.line(), f.pos(3), splitswh) == 0) {
      d.splitswh = splitswh;
      const FieldPos p = f.pos(3);
      blank_out(in.current_line, static_cast<std::size_t>(p.left - 1), static_cast<std::size_t>(p.right - p.left + 1));
      f.split(in.current_line);
    }
  }

  d.dosenreuse = "nosenreuse";
  if (f.count() < 2) return;
  int first_slot = 2;
  if (int noptswitch = 0; read_int_field(f.line(), f.pos(2), noptswitch) == 0) {
    d.noptswitch = std::max(noptswitch, 0);
    first_slot = 3;
  }
  bool noaui_taken = false;
  bool senreuse_taken = false;
  for (int j = first_slot; j <= first_slot + 1 && j <= f.count(); ++j) {
    const std::string_view word = word_entry(f, j, 10);
    if (word == "noaui") {
      if (noaui_taken) in.illegal_entry();
      noaui_taken = true;
    } else if (word == "aui" || word == "auid") {
      if (noaui_taken) in.illegal_entry();
      in.fail(finding::kDoauiNotNoaui);
    } else if (word == "senreuse" || word == "nosenreuse") {
      if (senreuse_taken) in.illegal_entry();
      d.dosenreuse.assign(word);
      senreuse_taken = true;
    } else {
      in.illegal_entry();
    }
  }
}

// NOPTMAX PHIREDSTP NPHISTP NPHINORED RELPARSTP NRELPAR
// [PHISTOPTHRESH [LASTRUN [PHIABANDON]]]; the line keeps its letter case.
void read_line7(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  take_line7_stophours(in, in.current_line, d);
  LineFields f(in.current_line);
  const int n = f.count();
  if (n < 6) in.insufficient_entries();

  const int noptmax = in.int_entry(f, 1);
  if (noptmax == 0) {
    d.noptmax = -1;
    d.ifinstopflag = 1;
  } else {
    d.noptmax = noptmax;
  }
  d.phiredstp = in.real_entry(f, 2);
  d.nphistp = in.int_entry(f, 3);
  d.nphinored = in.int_entry(f, 4);
  d.relparstp = in.real_entry(f, 5);
  d.nrelpar = in.int_entry(f, 6);
  // Indices 0 .. max(noptmax, 1); NOPTMAX may be the largest integer.
  const long long last = std::max<long long>(d.noptmax, 1);
  d.phiabandon.allocate(last + 1, kUnsetHuge, 0);

  if (n < 7) return;
  const double phistopthresh = in.real_entry(f, 7);
  if (phistopthresh <= 0) {
    d.phistopthresh = kUnsetHuge;
  } else if (phistopthresh > 0 && d.vornmode == VornMode::pareto) {
    in.fail(finding::kPhistopthreshInPareto);
  } else {
    d.phistopthresh = phistopthresh;
  }

  if (n < 8) return;
  const int lastrun = in.int_entry(f, 8);
  if (lastrun == 1)
    in.fail(finding::kLastrunOne);
  if (lastrun != 0) in.fail(finding::kLastrunNot0Or1);

  protect_quoted_blanks(in.current_line);
  f.split(in.current_line);
  if (f.count() < 9) return;
  read_phiabandon(f[9], d, *ctx.files);
}

// Three integers, an optional fourth, and the output-option words.
void read_line8(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  to_lower_ascii(in.current_line);
  take_output_option_words(in, in.current_line, d);
  const LineFields f(in.current_line);
  if (f.count() < 3) in.insufficient_entries();
  for (int j = 1; j <= std::min(f.count(), 4); ++j) in.int_entry(f, j);
}

}  // namespace

void read_control_data(ReadContext& ctx) {
  read_line1(ctx);
  read_line2(ctx);
  read_line3(ctx);
  read_line4(ctx);
  read_line5(ctx);
  read_line6(ctx);
  read_line7(ctx);
  read_line8(ctx);
  ctx.counts.known = true;
}

}  // namespace vcost
