// The simultaneous-increments section and the sensitivity-reuse section.
#include <string_view>
#include <tuple>

#include "reader/optional_sections.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kNameWidth = 200;

[[noreturn]] void must_be_0_or_1(const LineReader& in, std::string_view entry, std::string_view name) {
  in.fail_at(entry, finding::kMustBe0Or1, {{"name", name}});
}

// The file name of a "keyword = file name" line, and its entry: a part of
// in.current_line, empty when there is none.
struct KeywordFileName {
  std::string name;
  std::string_view entry;
};

// A line "keyword = file name": returns the name, left-justified and without
// quotes (blank when nothing follows the "="), and sets `place` to where the
// name stands, for the fault of a file not found later.
KeywordFileName read_file_keyword_line(LineReader& in, std::string_view keyword, NamingPlace& place) {
  in.next_line();
  const std::size_t eq = in.current_line.find('=');
  if (eq == std::string::npos || eq == 0) in.illegal_entry_plain();
  const std::string_view before = trim_left(std::string_view(in.current_line).substr(0, eq));
  if (lower_copy(cut_to(before, 25)) != keyword) in.illegal_entry_plain_at(trim_right(before));

  const std::string_view after = trim_left(std::string_view(in.current_line).substr(eq + 1));
  std::string value(after);
  if (is_blank(value)) return {};
  // The name is read from a copy of what follows the "="; quotes become
  // blanks there and quoted blanks protected, each in its place, so the
  // entry stands at the same offset in the line.
  protect_quoted_blanks(value);
  LineFields f(value);
  if (f.count() < 1) return {};
  const FieldPos p = f.pos(1);
  KeywordFileName out;
  out.entry = after.substr(static_cast<std::size_t>(p.left - 1), static_cast<std::size_t>(p.right - p.left + 1));
  place = in.naming_place(out.entry);
  std::string name = file_name_entry(f, 1, kNameWidth);
  blank_every(name, '"');
  blank_every(name, '\'');
  out.name = std::string(trim_right(trim_left(name)));
  return out;
}


// The characters 1..n of `s` as a text blank-padded to at least n.
std::string padded_prefix(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

void read_blanking_file(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  KeywordFileName file = read_file_keyword_line(in, "blanking_file", ctx.blanking_file_place);
  d.blankfile = std::move(file.name);
  if (d.iblankjco != 1) return;
  if (d.blankfile.empty())
    in.fail(finding::kBlankingFileNameMissing);
  const std::string& name = d.blankfile;
  const std::size_t i = name.size() > 4 ? name.size() - 3 : 1;  // 1-based start of the extension
  if (name.substr(i - 1) != ".jcz")
    in.fail_at(file.entry, finding::kBlankingFileExtension);
  // The manager writes files named after the control file's base name.
  if (padded_prefix(name, i) == padded_prefix(d.ctlfile, i))
    in.fail_at(file.entry, finding::kBlankingFileBase);
}

void read_simultaneous_increment_file(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  KeywordFileName file = read_file_keyword_line(in, "si_file", ctx.si_file_place);
  d.sifile = std::move(file.name);
  if (d.isiminc == 0) return;
  if (d.sifile.empty())
    in.fail(finding::kSiFileNameMissing);
  const std::string_view ctl = trim_right(d.ctlfile);
  std::string reserved(ctl.substr(0, ctl.size() >= 3 ? ctl.size() - 3 : 0));
  reserved += "sif";
  if (d.sifile == reserved)
    in.fail_at(file.entry, finding::kSiFileReservedName);
}

}  // namespace

void read_simultaneous_increments(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 2);
  d.iblankjco = int_entry_plain(in, f, 1);
  d.isiminc = int_entry_plain(in, f, 2);
  if (d.iblankjco < -1 || d.iblankjco > 1) in.fail_at(f[1], finding::kBlankjcoRange);
  if (d.isiminc != 0 && d.isiminc != 1) must_be_0_or_1(in, f[2], "SIMINC");
  // The message says what BLANKJCO must be: it is the entry named.
  if (d.isiminc == 1 && d.iblankjco != 1)
    in.fail_at(f[1], finding::kSimincWithoutBlankjco);

  read_blanking_file(ctx);
  read_simultaneous_increment_file(ctx);

  next_line_with_entries(in, f, 1);
  d.isiminccalc = int_entry_plain(in, f, 1);
  if (d.isiminccalc != 0 && d.isiminccalc != 1)
    in.fail_at(f[1], finding::kSiminccalcRange);
  if (d.isiminccalc == 1 && d.iblankjco == -1) fail_with(finding::kSiminccalcWithJcoblank);

  next_line_with_entries(in, f, 6);
  d.fracobs = real_entry_plain(in, f, 1);
  d.fracpar = real_entry_plain(in, f, 2);
  for (auto [name, value, j] : {std::tuple<std::string_view, double, int>{"FRACOBS", d.fracobs, 1},
                                {"FRACPAR", d.fracpar, 2}})
    if (value < 0.0 || value > 1.0)
      in.fail_at(f[j], finding::kFractionRange, {{"name", name}});
  d.fulljcoitn = int_entry_plain(in, f, 3);
  if (d.fulljcoitn < 2) in.fail_at(f[3], finding::kFulljcoitnTooSmall);
  d.isimincaccel = int_entry_plain(in, f, 4);
  if (d.isimincaccel != 0 && d.isimincaccel != 1) must_be_0_or_1(in, f[4], "SIMINCACCEL");
  if (d.isiminccalc != 0 && d.isimincaccel == 1 && d.fulljcoitn <= 2)
    in.fail_at(f[3], finding::kFulljcoitnWithSimincaccel);
  const int minsiminc = int_entry_plain(in, f, 5);
  d.minsiminc = minsiminc < 0 ? 0 : minsiminc;
  d.matchagents = int_entry_plain(in, f, 6);
  if (d.matchagents != 0 && d.matchagents != 1) must_be_0_or_1(in, f[6], "MATCHAGENTS");
  if (d.matchagents == 1 && d.minsiminc == 0) d.minsiminc = 1;
  if (d.fracobs <= 0.0 && d.fracpar <= 0.0 && (d.iblankjco == -1 || d.isiminccalc == 1))
    fail_with(finding::kFractionsZero);
}

void read_sensitivity_reuse(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  LineFields f;

  next_line_with_entries(in, f, 2);
  d.senrelthresh = in.real_entry(f, 1);
  if (d.senrelthresh < 0.0) in.illegal_entry_at(f[1]);
  d.senmaxreuse = in.int_entry(f, 2);
  if (d.senmaxreuse == 0) in.illegal_entry_at(f[2]);

  next_line_with_entries(in, f, 3);
  d.senallcalcint = in.int_entry(f, 1);
  if (d.senallcalcint <= 1) in.illegal_entry_at(f[1]);
  d.senpredweight = in.real_entry(f, 2);
  const std::string word = lower_copy(padded_prefix(f[3], 3));
  if (word != "yes" && word != "no ") in.illegal_entry_at(f[3]);
  d.senpiexclude = word == "yes" ? "yes" : "no";
}

}  // namespace vcost
