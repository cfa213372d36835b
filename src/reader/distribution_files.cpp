// The optional "* distribution files" section: up to five files moved
// between the manager's folder and the agents' folders, and one system
// command. It is sought from wherever the earlier sections stopped to the end
// of the file; the end of the file is the normal end here, not a fault.
#include <array>
#include <string>
#include <string_view>

#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr int kMaxDistribFiles = 5;
constexpr std::size_t kNameWidth = 256;

// Reads one line with the control file's counting; false at the end of the
// file. A read error has no message of its own here: the shared one serves.
bool read_line(LineReader& in) {
  switch (in.read_raw()) {
    case LineReader::Raw::line:
      return true;
    case LineReader::Raw::end:
      return false;
    case LineReader::Raw::error:
      break;
  }
  in.fail(finding::kReadError);
}

// Passes over everything up to a line beginning "* distribut"; false when
// the file ends first.
bool find_distribution_header(LineReader& in) {
  while (read_line(in)) {
    std::string_view view(in.current_line);
    if (is_skipped_line(view)) continue;
    if (view.size() < 11) {
      ++in.passed_over;
      continue;
    }
    bool match = true;
    constexpr std::string_view kHeader = "* distribut";
    for (std::size_t i = 0; i < kHeader.size() && match; ++i) match = lower_ascii(view[i]) == kHeader[i];
    if (match) return true;
    ++in.passed_over;
  }
  return false;
}

// A line of this section as its checks read it: a copy of the current line
// from `at` on (left-justified, without its trailing comment), changed in
// place without changing its length.
struct SectionLine {
  const LineReader& in;
  std::string text;
  std::size_t at = 0;

  // The part of the current line, as read, where `part` (a part of `text`) stands.
  std::string_view as_read(std::string_view part) const {
    const auto from = static_cast<std::size_t>(part.data() - text.data());
    return std::string_view(in.current_line).substr(at + from, part.size());
  }
};

// Where the target names of a file line stand, for the check of duplicates
// made after the section.
struct TargetPlaces {
  NamingPlace master;
  NamingPlace agent;
};
using FilePlaces = std::array<TargetPlaces, kMaxDistribFiles>;

// COMMAND=text, with the text optionally in double quotes.
void read_command(VornData& d, const SectionLine& line) {
  if (!is_blank(d.distrib_comlin))
    fail_with(finding::kMoreThanOneCommand);
  std::string_view rest = trim_left(std::string_view(line.text).substr(7));
  if (rest.empty() || rest.front() != '=')
    line.in.fail_at(line.as_read(std::string_view(line.text).substr(0, 7)), finding::kCommandWithoutEquals);
  rest = trim_left(rest.substr(1));
  rest = rest.substr(0, std::min(rest.size(), kNameWidth));
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    const std::size_t close = rest.find('"');
    if (close == std::string_view::npos)
      fail_with(finding::kCommandUnbalancedQuotes);
    rest = rest.substr(0, close);
  }
  d.distrib_comlin.assign(trim_right(rest));
}

// A file entry as stored: cut to 256 characters, protected blanks restored.
std::string file_entry(const LineFields& f, int j) {
  std::string name(cut_to(f[j], kNameWidth));
  blank_every(name, kProtectedBlank);
  return std::string(trim_right(name));
}

// Fails when a file line would be one too many.
void check_file_count(const VornData& d) {
  if (d.num_distrib_files + 1 > kMaxDistribFiles) {
    const std::string limit = format_int(kMaxDistribFiles);
    fail_with(finding::kTooManyDistributionFiles, {{"limit", limit}});
  }
}

// DISTRIB_TYPE SOURCEFILE_AGENT TARGETFILE_MANAGER [SOURCEFILE_MANAGER TARGETFILE_AGENT]
void read_file_line(VornData& d, SectionLine& line, FilePlaces& places) {
  const LineReader& in = line.in;
  const int n = d.num_distrib_files++;
  protect_quoted_blanks(line.text);
  const LineFields f(line.text);
  if (f.count() < 3) in.insufficient_entries();
  int type = 0;
  if (read_int_text(f[1], type) != 0)
    in.fail_at(line.as_read(f[1]), finding::kDistribTypeUnreadable);
  if (type != 1 && type != 2) in.fail_at(line.as_read(f[1]), finding::kDistribTypeIllegal);
  const auto k = static_cast<std::size_t>(n);
  d.distrib_type[k] = type;
  d.sourcefile_agent[k] = file_entry(f, 2);
  d.targetfile_master[k] = file_entry(f, 3);
  places[k].master = in.naming_place(line.as_read(f[3]));
  if (type == 2) {
    if (f.count() < 5) in.insufficient_entries();
    d.sourcefile_master[k] = file_entry(f, 4);
    d.targetfile_agent[k] = file_entry(f, 5);
    places[k].agent = in.naming_place(line.as_read(f[5]));
  }
}

// The first 200 characters of line i's name against the whole name of each
// later line; letter case counts. The fault lies on the later name.
void check_duplicate_targets(const VornData& d, const LineReader& in, const FilePlaces& places) {
  const int n = d.num_distrib_files;
  for (int i = 0; i + 1 < n; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const std::string_view master = cut_to(d.targetfile_master[a], 200);
    for (int j = i + 1; j < n; ++j) {
      if (trim_right(d.targetfile_master[static_cast<std::size_t>(j)]) == master)
        in.fail_naming(finding::kDuplicateTargetFile, {{"label", "TARGETFILE_MANAGER"}, {"name", master}},
                       places[static_cast<std::size_t>(j)].master);
    }
    const std::string_view agent = cut_to(d.targetfile_agent[a], 200);
    if (agent.empty()) continue;
    for (int j = i + 1; j < n; ++j) {
      if (trim_right(d.targetfile_agent[static_cast<std::size_t>(j)]) == agent)
        in.fail_naming(finding::kDuplicateTargetFile, {{"label", "TARGETFILE_AGENT"}, {"name", agent}},
                       places[static_cast<std::size_t>(j)].agent);
    }
  }
}

}  // namespace

void read_distribution_files(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;
  d.num_distrib_files = 0;
  d.distrib_comlin.clear();
  for (std::size_t k = 0; k < static_cast<std::size_t>(kMaxDistribFiles); ++k) {
    d.sourcefile_agent[k].clear();
    d.targetfile_master[k].clear();
    d.sourcefile_master[k].clear();
    d.targetfile_agent[k].clear();
  }

  ctx.begin_section();
  if (!find_distribution_header(in)) return;

  SectionLine line{in, {}, 0};  // the current line, left-justified, reused
  FilePlaces places{};
  while (read_line(in)) {
    if (!in.current_line.empty() && in.current_line.front() == '*') break;
    std::string_view view(in.current_line);
    if (is_skipped_line(view)) {
      if (is_blank(in.current_line)) break;
      continue;  // comment lines and "++" lines
    }
    line.text.assign(view);
    line.at = static_cast<std::size_t>(view.data() - in.current_line.data());
    bool command = line.text.size() >= 7;
    for (std::size_t i = 0; i < 7 && command; ++i) command = lower_ascii(line.text[i]) == "command"[i];
    if (command) {
      ctx.item_checked([&] { read_command(d, line); });
    } else {
      check_file_count(d);
      ctx.item_checked([&] { read_file_line(d, line, places); });
    }
  }

  if (d.num_distrib_files == 0) {
    if (!is_blank(d.distrib_comlin) && d.noptmax == -3)
      fail_with(finding::kDistributionCommandWithFSwitch);
    return;
  }
  if (d.noptmax == -3)
    fail_with(finding::kDistributionFilesWithFSwitch);
  check_duplicate_targets(d, in, places);
}

}  // namespace vcost
