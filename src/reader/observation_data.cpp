// "* observation groups" and the observation data, inline in the control file
// or in an observation data file named by the section header line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reader/frame/parallel_lines.h"
#include "reader/sections.h"
#include "text/byte_words.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/message_format.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// A group target counts as given only above this value; the default is -1.1E35.
constexpr double kTargetGiven = -1.0E35;
constexpr std::size_t kGroupNameWidth = 12;
constexpr std::size_t kObsNameWidth = 20;
constexpr std::size_t kFileNameWidth = 200;
// The keyword is looked for in the first 1000 characters of a group line.
constexpr std::size_t kKeywordWindow = 1000;
constexpr std::string_view kRegulKeyword = " regulgroup ";

constexpr std::array<std::string_view, 5> kExternalColumns = {"obsnme", "obsval", "weight", "obgnme",
                                                              "standard_deviation"};

bool is_regularisation_group(const VornData& d, long long g) {
  return starts_with(d.obgnme.get(g).view(), "regul") || d.regulgroup.get(g) == 1;
}

// Takes the keyword " regulgroup " (any case) out of the line, blanking its
// 12 characters so that it plays no part in the fields. `window` is a
// buffer reused from line to line.
bool take_regulgroup_keyword(std::string& line, std::string& window) {
  const std::size_t n = std::min(line.size(), kKeywordWindow);
  window.assign(line, 0, n);
  // A keyword at the end of a shorter line is followed by the line's padding.
  if (n < kKeywordWindow) window.push_back(' ');
  for (char& c : window) c = lower_ascii(c);
  const std::size_t p = window.find(kRegulKeyword);
  if (p == std::string::npos) return false;
  const std::size_t end = std::min(p + kRegulKeyword.size(), line.size());
  for (std::size_t i = p; i < end; ++i) line[i] = ' ';
  return true;
}

// A file name taken from a field after protect_quoted_blanks: cut to its width, with its
// protected blanks turned back into blanks.
void assign_file_name(std::string& target, std::string_view field) {
  target.assign(cut_to(field, kFileNameWidth));
  blank_every(target, kProtectedBlank);
  target.resize(trimmed_length(target));
}

void check_group_target(const VornData& d, const LineReader& in, long long g) {
  const std::string_view group = d.obgnme.get(g).view();
  if (d.vornmode != VornMode::regularisation)
    in.fail(finding::kTargetOutsideRegularisation, {{"group", group}});
  if (is_regularisation_group(d, g))
    in.fail(finding::kTargetForRegularisationGroup);
  if (d.gtarg.get(g) <= 0.0)
    in.fail(finding::kTargetNotPositive, {{"group", group}});
}

// One observation group line (in.current_line) for group g; `with_target` counts
// the groups given a target. Where the line names a covariance matrix file,
// where the name stands is kept for the covariance checks. The line keeps its
// length, so its fields are where they were written.
void read_observation_group(ReadContext& ctx, long long g, LineFields& f, std::string& window,
                            long long& with_target) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  if (take_regulgroup_keyword(in.current_line, window)) d.regulgroup(g) = 1;
  protect_quoted_blanks(in.current_line);  // the line keeps its case: a file name is used as written
  f.split(in.current_line);
  // A line that protect_quoted_blanks leaves blank (only quotes) names no group at all.
  if (f.count() < 1) in.insufficient_entries();

  std::string_view name = cut_to(f[1], kGroupNameWidth);
  std::array<char, kGroupNameWidth> lower{};
  for (std::size_t i = 0; i < name.size(); ++i) lower[i] = lower_ascii(name[i]);
  name = std::string_view(lower.data(), name.size());
  d.obgnme(g) = Name12(name);
  d.covind(g) = 0;

  if (f.count() >= 2) {
    const std::string_view second = cut_to(f[2], kFileNameWidth);
    double target = 0.0;
    if (read_real_text(second, target) != 0) {
      assign_file_name(d.covfile(g), second);
      d.covind(g) = 1;
      ctx.covariance_file_places[g] = in.naming_place(f[2]);
      return;
    }
    d.gtarg(g) = target;
    if (f.count() >= 3) {
      assign_file_name(d.covfile(g), f[3]);
      d.covind(g) = 1;
      ctx.covariance_file_places[g] = in.naming_place(f[3]);
    }
  }

  if (d.gtarg.get(g) > kTargetGiven) {
    check_group_target(d, in, g);
    ++with_target;
  }
}

void read_observation_groups(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  ctx.begin_section();
  std::string window;
  window.reserve(kKeywordWindow + 1);
  long long with_target = 0;
  LineFields f;  // reused from line to line
  for (long long g = 1; g <= d.nobsgp; ++g) {
    in.next_line();
    if (!ctx.item_checked([&] { read_observation_group(ctx, g, f, window, with_target); })) {
      ctx.unknown.observation_group = true;
      if (d.obgnme.get(g).view().empty()) ctx.unknown.unnamed_observation_group = true;
    }
  }

  // Groups are looked up by name only from the observation lines on.
  d.obsgp_index.insert_all(d.obgnme, d.nobsgp);

  if (with_target == 0) return;
  for (long long g = 1; g <= d.nobsgp; ++g) {
    if (!is_regularisation_group(d, g) && d.gtarg.get(g) < kTargetGiven)
      in.fail(finding::kTargetsForSomeGroups);
  }
  if (with_target == 1)
    in.fail(finding::kTargetForOneGroup);
}

// What an observation line gives, as far as a later step reads it.
struct ObservationRow {
  Name20 name;
  std::uint64_t name_hash = 0;  // where the census wants the names' hashes
  double oval = 0.0;
  double owght = 0.0;
  double sd = 0.0;
  int group = 0;
};

// Checks one observation line (in.current_line, as is_skipped_line left it). Reads nothing
// but the groups of the store, so that lines can be checked on two threads.
class ObservationCheck {
 public:
  ObservationCheck(const VornData& d, bool hash_names)
      : d_(d), keep_names_(keeps_rows(d)), hash_names_(hash_names) {}

  LineTake operator()(LineReader& in, ObservationRow& row) {
    // Only the names are compared in lower case; the line is left as it is.
    f_.split(in.current_line);
    // The name first: a faulty line still names its observation.
    if (keep_names_ && f_.count() >= 1) row.name.assign_lower(f_[1]);
    if (hash_names_ && f_.count() >= 1) row.name_hash = census_name_hash(f_[1], kObsNameWidth);
    if (f_.count() < 4) in.insufficient_entries();
    if (keep_names_) {
      row.oval = in.real_entry(f_, 2);
      row.owght = in.real_entry(f_, 3);
    } else {
      // The rows are not kept: their values are only checked.
      in.check_real_entry(f_, 2);
      in.check_real_entry(f_, 3);
    }
    const int g = group_of(f_[4]);
    if (g == 0) in.fail_at(f_[4], finding::kUnknownObservationGroup, {{"group", group_.view()}});
    row.group = g;
    if (d_.iobsexternal == 1) {
      if (f_.count() < 5) in.fail(finding::kStandardDeviationUnreadable);
      if (read_real_field(f_.line(), f_.pos(5), row.sd) != 0)
        in.fail_at(f_[5], finding::kStandardDeviationUnreadable);
      if (row.sd < 0.0) in.fail_at(f_[5], finding::kStandardDeviationNegative);
    }
    return LineTake::item;
  }

 private:
  // A group name as written, up to eight bytes, and the group it found.
  struct GroupMemo {
    std::uint64_t word = 0;
    std::uint32_t size = 0;
    int group = 0;
  };

  // The group `written` names (0 for none; then group_ holds the name as
  // looked for). The same few hundred groups come line after line: a name
  // found once is found again by its bytes as written, without lowering,
  // hashing and comparing it with the group's own name.
  int group_of(std::string_view written) {
    if (written.size() > sizeof(std::uint64_t)) return find_group(written);
    const std::uint64_t word = load_word(written.data(), written.size());
    GroupMemo& memo = memo_[(word * 0x9E3779B97F4A7C15ULL) >> (64 - kMemoBits)];
    if (memo.group != 0 && memo.word == word && memo.size == written.size()) return memo.group;
    const int g = find_group(written);
    if (g != 0) memo = {word, static_cast<std::uint32_t>(written.size()), g};
    return g;
  }

  int find_group(std::string_view written) {
    // Group names are at most 12 characters, so a longer word finds nothing.
    group_.assign_lower(written);
    return d_.obsgp_index.find(d_.obgnme, group_.view());
  }

  // Room for a few hundred groups with few of them sharing a place.
  static constexpr int kMemoBits = 11;
  const VornData& d_;
  bool keep_names_;
  bool hash_names_;
  LineFields f_;  // reused from line to line
  Name20 group_;  // the last group name looked for, lower case
  std::array<GroupMemo, std::size_t{1} << kMemoBits> memo_{};
};

// NOBS observation lines from `in`, the control file or the observation data
// file; messages name whichever file `in` reads.
void read_observation_lines(ReadContext& ctx, LineReader& in) {
  VornData& d = ctx.d;
  const bool keep_rows = keeps_rows(d);
  const bool keep_groups = keeps_row_groups(d);
  // In a run that looks for warnings, the names' hashes tell the census
  // whether a name may be given twice.
  const bool hash_names = ctx.census_hints.wanted;
  const auto store = [&](long long i, const ObservationRow& row) {
    if (hash_names) ctx.census_hints.observation_names.add(row.name_hash);
    if (keep_rows) {
      d.aobs(i) = row.name;
      d.oval(i) = row.oval;
      d.owght(i) = row.owght;
    }
    if (keep_groups) d.nobgnm(i) = row.group;
    if (d.iobsexternal == 1) d.obssd(i) = row.sd;
  };
  ObservationCheck in_order_check(d, hash_names);
  const auto in_order = [&](long long i) {
    in.next_line();
    ObservationRow row;
    if (!ctx.item_checked([&] { in_order_check(in, row); })) {
      // Its group and weight are unknown; its name, when its line gave one, is known.
      ctx.unknown.row = true;
      if (row.name.view().empty()) ctx.unknown.unnamed_row = true;
    }
    store(i, row);
  };
  if (keep_rows || keep_groups || d.iobsexternal == 1) {
    read_items<ObservationRow>(in, d.nobs, ObservationCheck(d, hash_names), store, in_order, ctx.all_faults);
  } else if (hash_names) {
    // Only the names' hashes are kept: a round's hashes are taken whole, as
    // the thread that read its lines wrote them.
    const auto check_hash = [check = ObservationCheck(d, true)](LineReader& w, std::uint64_t& hash) mutable {
      ObservationRow row;
      const LineTake take = check(w, row);
      hash = row.name_hash;
      return take;
    };
    read_items<std::uint64_t>(
        in, d.nobs, check_hash,
        [&ctx](long long, std::vector<std::uint64_t>& hashes) { ctx.census_hints.observation_names.adopt(hashes); },
        in_order, ctx.all_faults);
  } else {
    // Nothing of the lines is kept: they are only checked and counted.
    struct Unkept {};
    const auto check_only = [check = ObservationCheck(d, false)](LineReader& w, Unkept&) mutable {
      ObservationRow row;
      return check(w, row);
    };
    read_items<Unkept>(in, d.nobs, check_only, [](long long, const Unkept&) {}, in_order, ctx.all_faults);
  }
  // The lines of an observation data file after its NOBS observations are
  // never read: where there are any, the census counts them.
  if (hash_names && &in != &ctx.in) {
    while (in.read_raw() == LineReader::Raw::line) {
      if (in.keep_line()) {
        ctx.census_hints.suspect = true;
        break;
      }
    }
  }
  // Every name is in: on a file large enough to be read on two threads, the
  // search for repeated ones goes on beside the reading of the rest.
  if (hash_names && (in.parallel() || ctx.in.parallel())) ctx.census_hints.search_names_aside();
}

// The observations of an observation data file. The control file's reader
// keeps its own name and line count meanwhile; this file counts from 0.
void read_observation_file(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& control = ctx.in;
  control.next_line();
  protect_quoted_blanks(control.current_line);
  if (count_fields(control.current_line) == 0) control.fail(finding::kReadError);
  blank_every(control.current_line, kProtectedBlank);
  // The quotes are blanks now; the line keeps its length.
  const std::string_view named = trim_right(trim_left(std::string_view(control.current_line)));
  const std::string name(named);

  LineReader in;
  // A directory opens but cannot be read as a file: it is a file that cannot
  // be opened. The fault lies on the line naming it.
  if (ctx.files->is_directory(name) || !ctx.files->open(in, name))
    control.fail_naming(finding::kObservationFileCannotOpen, {{"name", name}}, control.naming_place(named));
  in.set_display_name(std::string(cut_to(name, kFileNameWidth)));

  in.next_line();
  to_lower_ascii(in.current_line);
  if (d.iobsexternal == 1) {
    const LineFields f(in.current_line);
    bool headers_ok = f.count() >= static_cast<int>(kExternalColumns.size());
    for (int j = 1; headers_ok && j <= static_cast<int>(kExternalColumns.size()); ++j)
      headers_ok = f[j] == kExternalColumns[static_cast<std::size_t>(j - 1)];
    if (!headers_ok)
      in.fail(finding::kExternalFileHeaders);
    d.obssd.allocate(d.nobs);
  } else if (!starts_with(in.current_line, "vof")) {
    in.fail(finding::kObservationFileNotVof);
  }

  read_observation_lines(ctx, in);
}

}  // namespace

void read_observation_data(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  read_observation_groups(ctx);

  ctx.begin_section();
  if (!find_header(in, "* observation")) {
    ctx.header_not_found("* observation");
    in.fail(finding::kObservationDataMissing);
  }
  const std::string_view header = trim_right(in.current_line);
  const bool has_data = header.find("data") != std::string_view::npos;
  const bool has_file = header.find("file") != std::string_view::npos;
  const bool has_external = header.find("external") != std::string_view::npos;

  if (has_file || has_external) {
    d.iobsexternal = has_external ? 1 : 0;
    read_observation_file(ctx);
  } else if (has_data) {
    read_observation_lines(ctx, in);
  } else {
    in.fail(finding::kUnknownObservationSection, {{"header", header}});
  }
}

}  // namespace vcost
