// The optional "* distribution files" section: up to five files moved
// between the manager's folder and the agents' folders, and one system
// command. It is sought from wherever the earlier sections stopped to the end
// of the file; the end of the file is the normal end here, not a fault.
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
    if (view.size() < 11) continue;
    bool match = true;
    constexpr std::string_view kHeader = "* distribut";
    for (std::size_t i = 0; i < kHeader.size() && match; ++i) match = lower_ascii(view[i]) == kHeader[i];
    if (match) return true;
  }
  return false;
}

// COMMAND=text, with the text optionally in double quotes.
void read_command(VornData& d, const LineReader& in, std::string_view line) {
  if (!is_blank(d.distrib_comlin))
    fail_with(finding::kMoreThanOneCommand);
  std::string_view rest = trim_left(line.substr(7));
  if (rest.empty() || rest.front() != '=')
    in.fail(finding::kCommandWithoutEquals);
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
void read_file_line(VornData& d, const LineReader& in, std::string& line) {
  const int n = d.num_distrib_files++;
  protect_quoted_blanks(line);
  const LineFields f(line);
  if (f.count() < 3) in.insufficient_entries();
  int type = 0;
  if (read_int_text(f[1], type) != 0)
    in.fail(finding::kDistribTypeUnreadable);
  if (type != 1 && type != 2) in.fail(finding::kDistribTypeIllegal);
  const auto k = static_cast<std::size_t>(n);
  d.distrib_type[k] = type;
  d.sourcefile_agent[k] = file_entry(f, 2);
  d.targetfile_master[k] = file_entry(f, 3);
  if (type == 2) {
    if (f.count() < 5) in.insufficient_entries();
    d.sourcefile_master[k] = file_entry(f, 4);
    d.targetfile_agent[k] = file_entry(f, 5);
  }
}

// The first 200 characters of line i's name against the whole name of each
// later line; letter case counts.
void check_duplicate_targets(const VornData& d) {
  const int n = d.num_distrib_files;
  for (int i = 0; i + 1 < n; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const std::string_view master = cut_to(d.targetfile_master[a], 200);
    for (int j = i + 1; j < n; ++j) {
      if (trim_right(d.targetfile_master[static_cast<std::size_t>(j)]) == master)
        fail_with(finding::kDuplicateTargetFile, {{"label", "TARGETFILE_MANAGER"}, {"name", master}});
    }
    const std::string_view agent = cut_to(d.targetfile_agent[a], 200);
    if (agent.empty()) continue;
    for (int j = i + 1; j < n; ++j) {
      if (trim_right(d.targetfile_agent[static_cast<std::size_t>(j)]) == agent)
        fail_with(finding::kDuplicateTargetFile, {{"label", "TARGETFILE_AGENT"}, {"name", agent}});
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

  std::string line;  // the current line, left-justified, reused
  while (read_line(in)) {
    if (!in.current_line.empty() && in.current_line.front() == '*') break;
    std::string_view view(in.current_line);
    if (is_skipped_line(view)) {
      if (is_blank(in.current_line)) break;
      continue;  // comment lines and "++" lines
    }
    line.assign(view);
    bool command = line.size() >= 7;
    for (std::size_t i = 0; i < 7 && command; ++i) command = lower_ascii(line[i]) == "command"[i];
    if (command) {
      ctx.item_checked([&] { read_command(d, in, line); });
    } else {
      check_file_count(d);
      ctx.item_checked([&] { read_file_line(d, in, line); });
    }
  }

  if (d.num_distrib_files == 0) {
    if (!is_blank(d.distrib_comlin) && d.noptmax == -3)
      fail_with(finding::kDistributionCommandWithFSwitch);
    return;
  }
  if (d.noptmax == -3)
    fail_with(finding::kDistributionFilesWithFSwitch);
  check_duplicate_targets(d);
}

}  // namespace vcost
