// "* control data": the eight fixed lines. Keyword variables and option words
// are taken out of a line first (on line 4 after its five positional
// entries), so the positional entries are counted as if they were not there.
// Lines 2 to 8 are read through an EditedLine, so that a fault about one
// entry names that entry's columns in the line as written, whatever was
// taken out or blanked before it.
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

// Entry j read as an integer or a real (read_number); an entry that does not
// read is the illegal entry (VORNCHEK form), placed on it.
int int_entry(const EditedLine& line, const LineFields& f, int j) {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) line.fail_at(f[j], finding::kIllegalEntry);
  return v;
}

double real_entry(const EditedLine& line, const LineFields& f, int j) {
  double v = 0;
  if (read_real_field(f.line(), f.pos(j), v) != 0) line.fail_at(f[j], finding::kIllegalEntry);
  return v;
}

[[noreturn]] void illegal_entry_at(const EditedLine& line, std::string_view entry) {
  line.fail_at(entry, finding::kIllegalEntry);
}

// A count of a control data line: its value and where its entry stands.
DeclaredCount declared_count(std::string_view name, long long value, long long line, std::optional<Columns> at) {
  DeclaredCount c;
  c.name = name;
  c.value = value;
  c.line = line;
  c.columns = at;
  return c;
}

// A count given by a keyword variable: where its value stood; where the line
// does not hold it, where it may be written in (after the line's last
// character, `written` being the line as read without the `lead` blanks).
DeclaredCount keyword_count_place(const EditedLine& line, std::string_view name, std::string_view keyword,
                                  long long value, long long number, std::string_view written, std::size_t lead) {
  DeclaredCount c = declared_count(name, value, number, line.value_columns(keyword));
  std::string lower(written);
  to_lower_ascii(lower);
  if (lower.find(keyword) == std::string::npos) {
    c.insert_at = static_cast<int>(lead) + character_count(written) + 1;
    c.insert_before = " " + std::string(name) + "=";
  }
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
    in.illegal_entry_at(f[1]);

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
    in.illegal_entry_at(f[2]);
}

// NPAR NOBS NPARGP NPRIOR NOBSGP [MAXCOMPDIM [DERZEROLIM]]
void read_line2(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  const std::string written = in.current_line;
  const std::size_t lead = in.lead;
  EditedLine line(in);
  take_line2_keywords(line, d);
  const LineFields f(line.text());
  const int n = f.count();
  if (n == 4) in.fail(finding::kNobsgpMissing);
  if (n < 4) in.insufficient_entries();

  d.npar = int_entry(line, f, 1);
  d.nobs = int_entry(line, f, 2);
  d.npargp = int_entry(line, f, 3);
  int nprior = int_entry(line, f, 4);
  if (nprior < 0) {
    // A negative NPRIOR announces compressed prior information; the one
    // value without a positive counterpart is refused.
    if (nprior == INT_MIN) illegal_entry_at(line, f[4]);
    ctx.nprior_negative = true;
    nprior = -nprior;
  }
  d.nprior = nprior;
  d.nobsgp = int_entry(line, f, 5);
  if (d.npar < 1 || d.nobs < 1 || d.npargp < 1 || d.nobsgp < 1)
    illegal_entry_at(line, f[d.npar < 1 ? 1 : d.nobs < 1 ? 2 : d.npargp < 1 ? 3 : 5]);

  const int maxcompdim = n >= 6 ? int_entry(line, f, 6) : 0;
  const double derzerolim = n >= 7 ? real_entry(line, f, 7) : 0.0;
  if (d.npar > 1000000) in.fail(finding::kTooManyParameters);
  if (maxcompdim > 1) in.fail(finding::kMaxcompdimNotZero);
  if (derzerolim != 0) in.fail(finding::kDerzerolimNotZero);
  if (d.vornmode == VornMode::pareto && d.nobsgp < 2)
    in.fail(finding::kParetoTooFewGroups);

  const long long number = in.line_number();
  DeclaredCounts& c = ctx.counts;
  c.npar = declared_count("NPAR", d.npar, number, line.columns_of(f[1]));
  c.nobs = declared_count("NOBS", d.nobs, number, line.columns_of(f[2]));
  c.npargp = declared_count("NPARGP", d.npargp, number, line.columns_of(f[3]));
  c.nprior = declared_count("NPRIOR", d.nprior, number, line.columns_of(f[4]));
  c.nobsgp = declared_count("NOBSGP", d.nobsgp, number, line.columns_of(f[5]));
  c.nprior_negative = ctx.nprior_negative;
  c.nequation = keyword_count_place(line, "NEQUATION", "nequation", d.nequation, number, written, lead);
  c.nparsec = keyword_count_place(line, "NPARSEC", "nparsec", d.nparsec, number, written, lead);
  c.nparfile = keyword_count_place(line, "NPARFILE", "nparfile", d.nparfile, number, written, lead);
}

// NTPLFLE NINSFLE PRECIS DPOINT [NUMCOM JACFILE MESSFILE]
void read_line3(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  to_lower_ascii(line.text());
  take_obsreref_words(line, d);
  const LineFields f(line.text());
  const int n = f.count();
  if (n < 4) in.insufficient_entries();
  const long long number = in.line_number();
  const auto record_counts = [&] {
    DeclaredCounts& c = ctx.counts;
    c.ntplfle = declared_count("NTPLFLE", d.ntplfle, number, line.columns_of(f[1]));
    c.ninsfle = declared_count("NINSFLE", d.ninsfle, number, line.columns_of(f[2]));
    c.numcom = declared_count("NUMCOM", d.numcom, number, n >= 7 ? line.columns_of(f[5]) : std::nullopt);
    // NUMCOM comes with JACFILE and MESSFILE: it can be written in only
    // after the four entries that a line without it holds.
    const std::optional<Columns> fourth = line.columns_of(f[4]);
    if (n == 4 && fourth) {
      c.numcom.insert_at = fourth->last + 1;
      c.numcom.insert_before = " ";
      c.numcom.insert_after = " 0 0";
    }
  };

  d.ntplfle = int_entry(line, f, 1);
  d.ninsfle = int_entry(line, f, 2);
  if (d.ntplfle < 1 || d.ninsfle < 1) illegal_entry_at(line, f[d.ntplfle < 1 ? 1 : 2]);

  const std::string_view precis = word_entry(f, 3);
  if (precis == "single")
    d.precis = 0;
  else if (precis == "double")
    d.precis = 1;
  else
    illegal_entry_at(line, f[3]);

  const std::string_view point = word_entry(f, 4);
  if (point == "point")
    d.nopnt = 0;
  else if (point == "nopoint")
    d.nopnt = 1;
  else
    illegal_entry_at(line, f[4]);

  if (n < 7) {
    d.numcom = 1;
    record_counts();
    return;
  }
  d.numcom = int_entry(line, f, 5);
  if (d.numcom < 1) illegal_entry_at(line, f[5]);

  const int jacfile = int_entry(line, f, 6);
  if (jacfile == -1 || jacfile == 1 || jacfile == 2)
    in.fail(finding::kExternalDerivatives);
  if (jacfile != 0) illegal_entry_at(line, f[6]);

  const int messfile = int_entry(line, f, 7);
  if (messfile == 1)
    in.fail(finding::kMessageFiles);
  if (messfile != 0) illegal_entry_at(line, f[7]);

  if (d.numcom > 1 && d.orr_not_first == 1)
    in.fail(finding::kOrrNotFirstWithCommands);
  record_counts();
}

// RLAMBDA1 RLAMFAC PHIRATSUF PHIREDLAM NUMLAM [JACUPDATE]
void read_line4(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  {
    // The five leading entries are read before anything is taken out.
    const LineFields f(line.text());
    if (f.count() < 5) in.insufficient_entries();
    d.rlambda1 = real_entry(line, f, 1);
    d.rlamfac = real_entry(line, f, 2);
    d.phiratsuf = real_entry(line, f, 3);
    d.phiredlam = real_entry(line, f, 4);
    d.numlam = int_entry(line, f, 5);
  }
  take_line4_keywords(line, d);
  take_forgive_words(line, d);

  const LineFields f(line.text());
  if (f.count() < 6) {
    d.jacupdate = 0;
  } else {
    const int jacupdate = int_entry(line, f, 6);
    if (jacupdate < 0) line.fail_at(f[6], finding::kJacupdateNegative);
    if (f.count() >= 7) illegal_entry_at(line, f[7]);
    d.jacupdate = jacupdate;
  }
  check_uptest_order(line, d);
}

// RELPARMAX FACPARMAX FACORIG [IBOUNDSTICK [UPVECBEND]]
void read_line5(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  to_lower_ascii(line.text());
  const bool any_absparmax = get_absparmax(line, d.absparmax);
  const LineFields f(line.text());
  const int n = f.count();
  if (n < 3) {
    if (any_absparmax) in.fail(finding::kNonAbsparmaxEntriesShort);
    in.insufficient_entries();
  }
  d.relparmax = real_entry(line, f, 1);
  d.facparmax = real_entry(line, f, 2);
  d.facorig = real_entry(line, f, 3);

  d.iboundstick = 0;
  d.upvecbend = 0;
  if (n < 4) return;
  d.iboundstick = int_entry(line, f, 4);
  if (d.iboundstick < 0) illegal_entry_at(line, f[4]);
  if (n < 5) return;
  d.upvecbend = int_entry(line, f, 5);
  if (d.upvecbend != 0 && d.upvecbend != 1) illegal_entry_at(line, f[5]);
}

// PHIREDSWH [NOPTSWITCH] [SPLITSWH] [DOAUI] [DOSENREUSE]
void read_line6(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  to_lower_ascii(line.text());
  take_boundscale_words(line, d);
  take_line6_keywords(line, d);
  LineFields f(line.text());
  if (f.count() < 1) in.insufficient_entries();
  d.phiredswh = real_entry(line, f, 1);

  // An integer followed by a real is NOPTSWITCH followed by SPLITSWH; the
  // real is then taken out so that the option slots follow NOPTSWITCH.
  d.splitswh = 0;
  if (f.count() >= 3) {
    int noptswitch = 0;
    double splitswh = 0;
    if (read_int_field(f.line(), f.pos(2), noptswitch) == 0 && read_real_field(f.line(), f.pos(3), splitswh) == 0) {
      d.splitswh = splitswh;
      const FieldPos p = f.pos(3);
      blank_out(line.text(), static_cast<std::size_t>(p.left - 1), static_cast<std::size_t>(p.right - p.left + 1));
      f.split(line.text());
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
      if (noaui_taken) illegal_entry_at(line, f[j]);
      noaui_taken = true;
    } else if (word == "aui" || word == "auid") {
      if (noaui_taken) illegal_entry_at(line, f[j]);
      in.fail(finding::kDoauiNotNoaui);
    } else if (word == "senreuse" || word == "nosenreuse") {
      if (senreuse_taken) illegal_entry_at(line, f[j]);
      d.dosenreuse.assign(word);
      senreuse_taken = true;
    } else {
      illegal_entry_at(line, f[j]);
    }
  }
}

// NOPTMAX PHIREDSTP NPHISTP NPHINORED RELPARSTP NRELPAR
// [PHISTOPTHRESH [LASTRUN [PHIABANDON]]]; the line keeps its letter case.
void read_line7(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  take_line7_stophours(line, d);
  LineFields f(line.text());
  const int n = f.count();
  if (n < 6) in.insufficient_entries();

  const int noptmax = int_entry(line, f, 1);
  if (noptmax == 0) {
    d.noptmax = -1;
    d.ifinstopflag = 1;
  } else {
    d.noptmax = noptmax;
  }
  d.phiredstp = real_entry(line, f, 2);
  d.nphistp = int_entry(line, f, 3);
  d.nphinored = int_entry(line, f, 4);
  d.relparstp = real_entry(line, f, 5);
  d.nrelpar = int_entry(line, f, 6);
  // Indices 0 .. max(noptmax, 1); NOPTMAX may be the largest integer.
  const long long last = std::max<long long>(d.noptmax, 1);
  d.phiabandon.allocate(last + 1, kUnsetHuge, 0);

  if (n < 7) return;
  const double phistopthresh = real_entry(line, f, 7);
  if (phistopthresh <= 0) {
    d.phistopthresh = kUnsetHuge;
  } else if (phistopthresh > 0 && d.vornmode == VornMode::pareto) {
    in.fail(finding::kPhistopthreshInPareto);
  } else {
    d.phistopthresh = phistopthresh;
  }

  if (n < 8) return;
  const int lastrun = int_entry(line, f, 8);
  if (lastrun == 1)
    in.fail(finding::kLastrunOne);
  if (lastrun != 0) in.fail(finding::kLastrunNot0Or1);

  protect_quoted_blanks(line.text());
  f.split(line.text());
  if (f.count() < 9) return;
  // The name's place, without the quotes around it.
  std::string_view name = f[9];
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  read_phiabandon(f[9], d, *ctx.files, &in, NamingPlace{in.line_number(), line.columns_of(name)});
}

// Three integers, an optional fourth, and the output-option words.
void read_line8(ReadContext& ctx) {
  LineReader& in = ctx.in;
  VornData& d = ctx.d;
  in.next_line();
  EditedLine line(in);
  to_lower_ascii(line.text());
  take_output_option_words(line, d);
  const LineFields f(line.text());
  if (f.count() < 3) in.insufficient_entries();
  for (int j = 1; j <= std::min(f.count(), 4); ++j) int_entry(line, f, j);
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
