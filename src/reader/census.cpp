#include "reader/census.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "findings/finding_table.h"
#include "reader/format_words.h"
#include "reader/frame/read_context.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/message_format.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

// The census tells the sections apart as the outline does.
using Section = FileSection;

// Where a name stands: its line and the columns of its entry (none, the
// whole line, where the entry starts no character of its own).
struct Place {
  long long line = 0;
  std::optional<Columns> columns;
};

// A name as the reader compares it: lower case, cut to `width`.
std::string compared_name(std::string_view entry, std::size_t width) {
  std::string name(cut_to(entry, width));
  to_lower_ascii(name);
  return name;
}

// The names of one kind given twice. A first reading notes each name's
// hash; where a hash comes again, a second reading compares the names of
// that hash exactly and finds each repeat and the first place of a name
// given again.
class NameRepeats {
 public:
  NameRepeats(const finding::FindingTemplate& again, const finding::FindingTemplate& before)
      : again_(again), before_(before) {}

  void note(std::string_view entry, std::size_t width) { seen_.add(census_name_hash(entry, width)); }
  // After the first reading: whether some hash came twice.
  bool any_suspect() {
    suspects_ = seen_.take_repeated();
    return !suspects_.empty();
  }

  void add(std::string_view entry, std::size_t width, const Place& place, const std::string& display_name,
           std::string_view path, std::vector<ReadFailure>& out) {
    if (suspects_.count(census_name_hash(entry, width)) == 0) return;
    auto [it, fresh] = first_.try_emplace(compared_name(entry, width), First{place, false});
    if (fresh) return;
    First& first = it->second;
    if (!first.reported) {
      out.push_back(warning(again_, it->first, first.place, place.line, display_name, path));
      first.reported = true;
    }
    out.push_back(warning(before_, it->first, place, first.place.line, display_name, path));
  }

 private:
  struct First {
    Place place;
    bool reported = false;
  };

  static ReadFailure warning(const finding::FindingTemplate& tmpl, std::string_view name, const Place& at,
                             long long other, const std::string& display_name, std::string_view path) {
    const std::string line = format_int(at.line);
    const std::string other_line = format_int(other);
    ReadFailure w = plain_failure(
        tmpl, {{"name", name}, {"line", line}, {"file", display_name}, {"other", other_line}});
    w.line = at.line;
    w.file = display_name;
    w.path = std::string(path);
    w.columns = at.columns;
    return w;
  }

  const finding::FindingTemplate& again_;
  const finding::FindingTemplate& before_;
  RepeatedHashes seen_;
  std::unordered_set<std::uint64_t> suspects_;
  std::unordered_map<std::string, First> first_;
};

// What the sections of the control file (and a named observation data file)
// hold, by the format's rules for item lines.
struct Tally {
  std::unordered_set<int> seen;  // sections met (each counted where first met)
  // The header that ended each section counted (none: the end of the file).
  std::unordered_map<int, Section> ended_by;
  // The line of each counted section's header.
  std::unordered_map<int, long long> header_lines;
  long long groups = 0;
  long long parameter_lines = 0;
  long long equation_lines = 0;
  long long file_parameter_lines = 0;
  std::unordered_set<std::string> secondary_names;
  long long observation_groups = 0;
  long long observations = 0;
  bool external = false;  // the observations are in a named file
  bool external_read = false;
  std::string external_name;  // as the control file names it
  long long commands = 0;
  long long model_input = 0;
  long long model_output = 0;
  long long model_input_output = 0;
  long long prior_equations = 0;

  // Names that fixes may offer, as the reader compares them.
  std::vector<std::string> group_names;
  std::vector<std::string> parameter_names;
  std::vector<std::string> observation_group_names;
};

// The blank-separated tokens of a prior-information line that are "=": one
// per equation, wherever its line breaks.
long long equals_tokens(std::string_view line) {
  long long n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t first = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i - first == 1 && line[first] == '=') ++n;
  }
  return n;
}

// A line of a fault that a fix may mend: its text as read (cut at 2000
// characters), the section it stands in and, in the control data section,
// its place among the section's lines.
struct FaultLine {
  std::string text;
  Section section = Section::none;
  int control_line = 0;
};

// Calls on_line(raw, number) for every line of the open file `in`, each as
// it stands (without its line feed), numbered from 1, with no copy of the
// lines that the reader's buffer holds whole.
template <class OnLine>
void for_each_line(LineReader& in, OnLine on_line) {
  for (;;) {
    const std::string_view text = in.buffered_lines();
    if (text.empty()) {
      // No whole line buffered: a line longer than the buffer, or the last
      // line without a line feed, is read alone.
      if (in.read_raw() != LineReader::Raw::line) return;
      on_line(std::string_view(in.current_line), in.line_number());
      continue;
    }
    long long number = in.line_number();
    std::size_t p = 0;
    while (p < text.size()) {
      const std::size_t nl = text.find('\n', p);  // every buffered line ends in one
      on_line(text.substr(p, nl - p), ++number);
      p = nl + 1;
    }
    in.skip(text.size(), number - in.line_number());
  }
}

// Up to three leading fields of `line` (blank, tab and comma separate
// them); returns how many there are, at most 3.
int leading_fields(std::string_view line, std::array<std::string_view, 3>& fields) {
  int n = 0;
  std::size_t i = 0;
  const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (n < 3) {
    while (i < line.size() && separator(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t first = i;
    while (i < line.size() && !separator(line[i])) ++i;
    fields[static_cast<std::size_t>(n++)] = line.substr(first, i - first);
  }
  return n;
}

}  // namespace

// The readings of the files, each made in one of three ways.
class CensusScan::Scan {
 public:
  explicit Scan(CensusRequest request) : request_(std::move(request)) {}

  // The first reading: what each section holds, and each name's hash.
  void count() {
    mode_ = Mode::counts;
    std::vector<ReadFailure> none;
    control_file(none);
    observation_file(none);
  }

  // Where a hash came twice: the names of those hashes given twice.
  void find_repeats(std::vector<ReadFailure>& repeats) {
    const bool parameters = parameter_repeats_.any_suspect();
    const bool observations = observation_repeats_.any_suspect();
    if (!parameters && !observations) return;
    mode_ = Mode::names;
    control_file(repeats);
    observation_file(repeats);
  }

  // The lines of the control file's faults that lie on one entry, for their
  // fixes (and the parameter names, where a fault may need them).
  void read_fault_lines(std::span<const ReadFailure> faults) {
    for (const ReadFailure& f : faults) {
      if (!f.line || !f.columns || f.file != request_.display_name) continue;
      fault_lines_.try_emplace(*f.line);
      if (f.code == finding::kUnrecognisedParameter.code || f.code == finding::kPriorParameterUnknown.code) {
        keep_parameter_names_ = true;
      }
    }
    if (fault_lines_.empty()) return;
    mode_ = Mode::fault_lines;
    std::vector<ReadFailure> none;
    control_file(none);
  }

  const CensusRequest& request() const { return request_; }
  const Tally& tally() const { return tally_; }
  const std::unordered_map<long long, FaultLine>& fault_lines() const { return fault_lines_; }

 private:
  void control_file(std::vector<ReadFailure>& warnings) {
    LineReader in;
    if (!request_.files->open(in, request_.ctlfile)) return;
    seen_.clear();
    Section section = Section::none;
    bool counted = false;  // the section is counted where first met
    int control_line = 0;
    bool external_name_next = false;
    for_each_line(in, [&](std::string_view raw, long long number) {
      std::string_view line;
      const bool significant = significant_line(raw, line);
      if (significant) {
        // Every header holds "*": a line without one is lower-cased only
        // where its section looks at words.
        const bool may_be_header = line.find('*') != std::string_view::npos;
        if (may_be_header || section == Section::parameter_groups || section == Section::observation_groups) {
          lower_.assign(line);
          to_lower_ascii(lower_);
        } else {
          lower_.clear();
        }
        const std::string_view lower = lower_;
        const Section header = may_be_header ? header_section(lower) : Section::none;
        if (header != Section::none) {
          if (counted && mode_ == Mode::counts) tally_.ended_by[static_cast<int>(section)] = header;
          section = header;
          counted = seen_.insert(static_cast<int>(section)).second;
          if (mode_ == Mode::counts) tally_.seen.insert(static_cast<int>(section));
          if (mode_ == Mode::counts && counted) tally_.header_lines.try_emplace(static_cast<int>(section), number);
          control_line = 0;
          if (section == Section::observation_data && counted) {
            tally_.external =
                lower.find("file") != std::string::npos || lower.find("external") != std::string::npos;
            external_name_next = tally_.external;
          }
        } else {
          if (section == Section::control_data) ++control_line;
          if (counted) {
            const std::size_t lead = static_cast<std::size_t>(line.data() - raw.data());
            if (external_name_next) {
              external_name_next = false;
              tally_.external_name = external_file_name(line);
            } else {
              item_line(section, line, lower, lead, number, warnings);
            }
          }
        }
      }
      if (mode_ != Mode::fault_lines) return;
      if (auto it = fault_lines_.find(number); it != fault_lines_.end()) {
        it->second.text.assign(line_as_read(raw));
        it->second.section = significant ? section : Section::none;
        it->second.control_line = control_line;
      }
    });
  }

  void observation_file(std::vector<ReadFailure>& warnings) {
    if (!tally_.external || tally_.external_name.empty()) return;
    LineReader in;
    if (!request_.files->open(in, tally_.external_name)) return;
    tally_.external_read = true;
    if (mode_ != Mode::counts) tally_.observations = 0;
    const std::string display = quoted_file_name(tally_.external_name);
    bool first = true;  // the file's first line holds its headers
    const std::string path = request_.files->resolve(tally_.external_name);
    for_each_line(in, [&](std::string_view raw, long long number) {
      std::string_view line;
      if (!significant_line(raw, line)) return;
      if (first) {
        first = false;
        return;
      }
      ++tally_.observations;
      std::array<std::string_view, 3> f;
      if (leading_fields(line, f) < 1) return;
      if (mode_ == Mode::counts) {
        observation_repeats_.note(f[0], kObservationNameWidth);
        return;
      }
      const std::size_t lead = static_cast<std::size_t>(line.data() - raw.data());
      observation_repeats_.add(f[0], kObservationNameWidth, Place{number, columns_in_line(line, lead, f[0])},
                               display, path, warnings);
    });
  }

  // The name on an observation data file's line: the line without its
  // quotes, trailing blanks removed.
  static std::string external_file_name(std::string_view line) {
    std::string name;
    for (const char c : line) {
      if (c != '"' && c != '\'') name.push_back(c);
    }
    const std::string_view kept = trim_left(name);
    return std::string(kept.substr(0, trimmed_length(kept)));
  }

  void item_line(Section section, std::string_view line, std::string_view lower, std::size_t lead,
                 long long number, std::vector<ReadFailure>& warnings) {
    if (mode_ == Mode::names) {
      named_line(section, line, lead, number, warnings);
      return;
    }
    if (mode_ == Mode::fault_lines) {
      if (section == Section::parameter_data && keep_parameter_names_) parameter_name(line);
      return;
    }
    switch (section) {
      case Section::parameter_groups: {
        ++tally_.groups;
        const LineFields f(lower);
        if (f.count() >= 1) tally_.group_names.push_back(compared_name(f[1], kGroupNameWidth));
        return;
      }
      case Section::parameter_data:
        parameter_line(line);
        return;
      case Section::observation_groups: {
        ++tally_.observation_groups;
        const LineFields f(lower);
        if (f.count() >= 1) tally_.observation_group_names.push_back(compared_name(f[1], kGroupNameWidth));
        return;
      }
      case Section::observation_data: {
        ++tally_.observations;
        std::array<std::string_view, 3> f;
        if (leading_fields(line, f) >= 1) observation_repeats_.note(f[0], kObservationNameWidth);
        return;
      }
      case Section::model_command_line:
        ++tally_.commands;
        return;
      case Section::model_input:
        ++tally_.model_input;
        return;
      case Section::model_output:
        ++tally_.model_output;
        return;
      case Section::model_input_output:
        ++tally_.model_input_output;
        return;
      case Section::prior_information:
        tally_.prior_equations += equals_tokens(line);
        return;
      case Section::none:
      case Section::control_data:
      case Section::other:
        return;
    }
  }

  // A line of the parameter data section: an equation line (it holds "="),
  // a file-parameter line (its second entry is "file_parameter"), a
  // parameter line (three entries or more) or a tied-parameter line.
  void parameter_line(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      ++tally_.equation_lines;
      // "=" in the first column names no secondary parameter.
      if (equals > 0) tally_.secondary_names.insert(compared_name(line.substr(0, equals), kParameterNameWidth));
      return;
    }
    std::array<std::string_view, 3> f;
    const int n = leading_fields(line, f);
    if (n >= 2 && equal_ignoring_case(cut_to(f[1], kWordWidth), "file_parameter")) {
      ++tally_.file_parameter_lines;
      return;
    }
    if (n < 3) return;  // a tied parameter and its parent
    ++tally_.parameter_lines;
    parameter_repeats_.note(f[0], kParameterNameWidth);
  }

  // The name of a parameter line, kept for the fixes of faults.
  void parameter_name(std::string_view line) {
    if (line.find('=') != std::string_view::npos) return;
    std::array<std::string_view, 3> f;
    if (leading_fields(line, f) < 3 || equal_ignoring_case(cut_to(f[1], kWordWidth), "file_parameter")) return;
    tally_.parameter_names.push_back(compared_name(f[0], kParameterNameWidth));
  }

  // The second reading: the names of parameter and observation lines.
  void named_line(Section section, std::string_view line, std::size_t lead, long long number,
                  std::vector<ReadFailure>& warnings) {
    if (section != Section::parameter_data && section != Section::observation_data) return;
    if (section == Section::parameter_data && line.find('=') != std::string_view::npos) return;
    std::array<std::string_view, 3> f;
    const int n = leading_fields(line, f);
    if (n < 1) return;
    const Place place{number, columns_in_line(line, lead, f[0])};
    if (section == Section::observation_data) {
      observation_repeats_.add(f[0], kObservationNameWidth, place, request_.display_name, request_.ctlfile, warnings);
      return;
    }
    if (n < 3 || equal_ignoring_case(cut_to(f[1], kWordWidth), "file_parameter")) return;
    parameter_repeats_.add(f[0], kParameterNameWidth, place, request_.display_name, request_.ctlfile, warnings);
  }

  enum class Mode { counts, names, fault_lines };

  CensusRequest request_;
  Mode mode_ = Mode::counts;
  Tally tally_;
  std::unordered_set<int> seen_;  // sections met in this reading
  bool keep_parameter_names_ = false;
  std::string lower_;  // the current line in lower case, where looked at
  NameRepeats parameter_repeats_{finding::kParameterNameGivenAgain, finding::kParameterNameGivenBefore};
  NameRepeats observation_repeats_{finding::kObservationNameGivenAgain, finding::kObservationNameGivenBefore};
  std::unordered_map<long long, FaultLine> fault_lines_;
};

namespace {

// "3 lines", "1 line".
std::string counted(long long n, std::string_view one, std::string_view many) {
  return format_int(n).append(" ").append(n == 1 ? one : many);
}

// The count warnings, each with the one fix that sets every count the
// sections do not bear out.
class CountCheck {
 public:
  CountCheck(const CensusRequest& request, const Tally& tally) : request_(request), tally_(tally) {}

  void compare(const DeclaredCount& count, long long holds, Section section, std::string where, std::string what) {
    if (count.value == holds || count.line == 0) return;
    const std::string value = format_int(count.value);
    const std::string line = format_int(count.line);
    const finding::FindingTemplate& tmpl = count.columns ? finding::kCountNotBorneOut : finding::kCountNotGiven;
    ReadFailure w = plain_failure(
        tmpl, {{"name", count.name}, {"value", value}, {"line", line}, {"where", where}, {"count", what}});
    w.line = count.line;
    w.file = request_.display_name;
    w.path = request_.ctlfile;
    w.columns = count.columns;
    relate_to_header(w, section, where, what);
    const std::string number = std::to_string(holds);
    if (count.columns) {
      edits_.push_back(
          TextEdit{request_.display_name, count.line, count.columns->first, count.columns->last, number});
      titles_.push_back(std::string("Set ").append(count.name).append(" to ").append(number));
      mended_.push_back(warnings_.size());
    } else if (count.insert_at > 0) {
      std::string text = count.insert_before + number + count.insert_after;
      edits_.push_back(TextEdit{request_.display_name, count.line, count.insert_at, count.insert_at - 1, text});
      titles_.push_back(std::string("Set ").append(count.name).append(" to ").append(number));
      mended_.push_back(warnings_.size());
    }
    warnings_.push_back(std::move(w));
  }

  // A warning whose count has no one value to set (two counts share the
  // section): no fix.
  void compare_sum(const DeclaredCount& first, const DeclaredCount& second, long long holds, Section section,
                   std::string where) {
    const long long sum = first.value + second.value;
    if (sum == holds || !first.columns || !second.columns || first.line != second.line) return;
    const std::string name = std::string(first.name).append(" + ").append(second.name);
    const std::string value = format_int(sum);
    const std::string line = format_int(first.line);
    const std::string what = counted(holds, "line", "lines");
    ReadFailure w = plain_failure(finding::kCountNotBorneOut,
                                  {{"name", name}, {"value", value}, {"line", line}, {"where", where}, {"count", what}});
    w.line = first.line;
    w.file = request_.display_name;
    w.path = request_.ctlfile;
    w.columns = Columns{first.columns->first, second.columns->last};
    relate_to_header(w, section, where, what);
    warnings_.push_back(std::move(w));
  }

  std::vector<ReadFailure> take() {
    if (!edits_.empty()) {
      Fix fix;
      fix.title = edits_.size() == 1 ? titles_.front() : "Set the counts to what the sections hold";
      fix.edits = edits_;
      fix.preferred = true;
      for (const std::size_t i : mended_) warnings_[i].fixes.push_back(fix);
    }
    return std::move(warnings_);
  }

 private:
  // The section's header line, where what it holds is counted: the place
  // the count is held against.
  void relate_to_header(ReadFailure& w, Section section, std::string_view where, std::string_view what) const {
    const auto header = tally_.header_lines.find(static_cast<int>(section));
    if (header == tally_.header_lines.end()) return;
    std::string message(where);
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z') message[0] = static_cast<char>(message[0] - 'a' + 'A');
    message.append(" holds ").append(what).append(".");
    w.related.push_back(RelatedPlace{request_.display_name, header->second, std::nullopt, std::move(message)});
  }

  const CensusRequest& request_;
  const Tally& tally_;
  std::vector<ReadFailure> warnings_;
  std::vector<TextEdit> edits_;
  std::vector<std::string> titles_;
  std::vector<std::size_t> mended_;
};

std::vector<ReadFailure> count_warnings(const CensusRequest& request, const DeclaredCounts& c, const Tally& t) {
  CountCheck check(request, t);
  // A section is counted where the header that must follow it ends it: a
  // section that runs into another header, or to the end of the file, may
  // have lost its successor's header rather than hold more items.
  const auto has = [&t](Section s) {
    if (t.seen.count(static_cast<int>(s)) == 0) return false;
    const auto end = t.ended_by.find(static_cast<int>(s));
    const Section next = end == t.ended_by.end() ? Section::none : end->second;
    switch (s) {
      case Section::parameter_groups:
        return next == Section::parameter_data;
      case Section::parameter_data:
        return next == Section::observation_groups;
      case Section::observation_groups:
        return next == Section::observation_data;
      case Section::observation_data:
        return next == Section::model_command_line || t.external;
      case Section::model_command_line:
        return next == Section::model_input || next == Section::model_input_output;
      case Section::model_input:
        return next == Section::model_output;
      default:
        return true;
    }
  };
  if (has(Section::parameter_groups)) {
    check.compare(c.npargp, t.groups, Section::parameter_groups, "the parameter groups section", counted(t.groups, "line", "lines"));
  }
  if (has(Section::parameter_data)) {
    const std::string where = "the parameter data section";
    check.compare(c.npar, t.parameter_lines, Section::parameter_data, where, counted(t.parameter_lines, "parameter line", "parameter lines"));
    check.compare(c.nequation, t.equation_lines, Section::parameter_data, where, counted(t.equation_lines, "equation line", "equation lines"));
    const auto secondary = static_cast<long long>(t.secondary_names.size());
    check.compare(c.nparsec, secondary, Section::parameter_data, where,
                  "equations for " + counted(secondary, "secondary parameter", "secondary parameters"));
    check.compare(c.nparfile, t.file_parameter_lines, Section::parameter_data, where,
                  counted(t.file_parameter_lines, "file-parameter line", "file-parameter lines"));
  }
  if (has(Section::observation_groups)) {
    check.compare(c.nobsgp, t.observation_groups, Section::observation_groups, "the observation groups section",
                  counted(t.observation_groups, "line", "lines"));
  }
  if (has(Section::observation_data) && (!t.external || t.external_read)) {
    const std::string where = t.external ? "the observation data file " + quoted_file_name(t.external_name)
                                         : std::string("the observation data section");
    check.compare(c.nobs, t.observations, Section::observation_data, where,
                  counted(t.observations, t.external ? "observation line" : "line",
                          t.external ? "observation lines" : "lines"));
  }
  if (has(Section::model_command_line)) {
    check.compare(c.numcom, t.commands, Section::model_command_line, "the model command line section", counted(t.commands, "line", "lines"));
  }
  if (has(Section::model_input_output)) {
    check.compare_sum(c.ntplfle, c.ninsfle, t.model_input_output, Section::model_input_output, "the model input/output section");
  } else {
    if (has(Section::model_input)) {
      check.compare(c.ntplfle, t.model_input, Section::model_input, "the model input section", counted(t.model_input, "line", "lines"));
    }
    if (has(Section::model_output)) {
      check.compare(c.ninsfle, t.model_output, Section::model_output, "the model output section", counted(t.model_output, "line", "lines"));
    }
  }
  if (has(Section::prior_information) && !c.nprior_negative) {
    check.compare(c.nprior, t.prior_equations, Section::prior_information, "the prior information section",
                  counted(t.prior_equations, "equation", "equations"));
  }
  return check.take();
}

// ---- fixes of faults: a name or word one edit away ---------------------------

// The characters of `line` at columns [first, last] (1-based characters).
std::string_view text_at(std::string_view line, const Columns& c) {
  std::size_t begin = std::string_view::npos;
  int column = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool starts = i == line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    if (!starts) continue;
    ++column;
    if (column == c.first) begin = i;
    if (column == c.last + 1) return begin == std::string_view::npos ? std::string_view{} : line.substr(begin, i - begin);
  }
  return {};
}

// The field of `line` (as read, with its lead) that the columns cover; 0 when none.
int field_at(std::string_view line, const Columns& c) {
  std::string_view kept = line;
  if (is_skipped_line(kept)) return 0;
  const std::size_t lead = static_cast<std::size_t>(kept.data() - line.data());
  const LineFields f(kept);
  for (int j = 1; j <= std::min(f.count(), LineFields::kCapacity); ++j) {
    if (columns_in_line(kept, lead, f[j]) == c) return j;
  }
  return 0;
}

// The one candidate within one edit of `entry` (compared at `width`);
// nothing when there is none or more than one.
template <class Names>
std::optional<std::string> one_near(std::string_view entry, const Names& names, std::size_t width) {
  const std::string wanted = compared_name(entry, width);
  std::optional<std::string> found;
  std::unordered_set<std::string_view> met;
  for (const auto& name : names) {
    const std::string_view n(name);
    if (n == wanted) return std::nullopt;  // the entry is one of them: nothing to mend
    if (!one_edit_apart(wanted, cut_to(n, width)) || !met.insert(n).second) continue;
    if (found) return std::nullopt;
    found = std::string(n);
  }
  return found;
}

void add_near_miss_fix(ReadFailure& f, const FaultLine& line, const Tally& t) {
  const std::string_view entry = text_at(line.text, *f.columns);
  if (entry.empty()) return;
  std::optional<std::string> replacement;
  std::string_view inner = entry;
  std::string prefix;
  std::string suffix;
  const std::string_view code = f.code;
  if (code == finding::kUnknownParameterGroup.code) {
    replacement = one_near(entry, t.group_names, kGroupNameWidth);
  } else if (code == finding::kUnknownObservationGroup.code || code == finding::kPriorGroupUnknown.code) {
    replacement = one_near(entry, t.observation_group_names, kGroupNameWidth);
  } else if (code == finding::kUnrecognisedParameter.code || code == finding::kPriorParameterUnknown.code) {
    std::string lower(entry);
    to_lower_ascii(lower);
    if (starts_with(lower, "log(") && lower.size() > 5 && lower.back() == ')') {
      inner = entry.substr(4, entry.size() - 5);
      prefix.assign(entry.substr(0, 4));
      suffix = ")";
    }
    replacement = one_near(inner, t.parameter_names, kParameterNameWidth);
  } else if (code == finding::kIllegalEntry.code || code == finding::kIllegalEntryPlain.code) {
    const int j = field_at(line.text, *f.columns);
    const std::span<const std::string_view> words = allowed_words(line.section, line.control_line, j);
    if (!words.empty()) replacement = one_near(entry, words, kWordWidth);
  }
  if (!replacement) return;
  const std::string text = prefix + *replacement + suffix;
  Fix fix;
  fix.title = "Change \"" + std::string(entry) + "\" to \"" + text + "\"";
  fix.edits.push_back(TextEdit{*f.file, *f.line, f.columns->first, f.columns->last, text});
  f.fixes.push_back(std::move(fix));
}

}  // namespace

bool one_edit_apart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) {
    if (i == a.size()) return false;  // the same text
    if (a.substr(i + 1) == b.substr(i + 1)) return true;  // one changed
    // two neighbours swapped
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
  }
  return a.substr(i) == b.substr(i + 1);  // one inserted
}

CensusScan::CensusScan(CensusRequest request) : scan_(std::make_unique<Scan>(std::move(request))) {}
CensusScan::~CensusScan() = default;

void CensusScan::count() { scan_->count(); }

std::vector<ReadFailure> CensusScan::finish(const DeclaredCounts& counts, std::span<ReadFailure> faults) {
  const CensusRequest& request = scan_->request();
  std::vector<ReadFailure> repeats;
  scan_->find_repeats(repeats);
  scan_->read_fault_lines(faults);
  const Tally& tally = scan_->tally();
  for (ReadFailure& f : faults) {
    if (!f.line || !f.columns || f.file != request.display_name) continue;
    const auto it = scan_->fault_lines().find(*f.line);
    if (it != scan_->fault_lines().end()) add_near_miss_fix(f, it->second, tally);
  }

  std::vector<ReadFailure> warnings;
  if (counts.known) warnings = count_warnings(request, counts, tally);
  // The repeats come in the order of the files, but a name's first place
  // comes when its repeat is met: order them by file, then line.
  std::stable_sort(repeats.begin(), repeats.end(), [&](const ReadFailure& a, const ReadFailure& b) {
    const bool a_control = a.file == request.display_name;
    const bool b_control = b.file == request.display_name;
    if (a_control != b_control) return a_control;
    return a.line < b.line;
  });
  for (ReadFailure& r : repeats) {
    if (warnings.size() >= kMaxListedFaults) break;
    warnings.push_back(std::move(r));
  }
  return warnings;
}

std::vector<ReadFailure> take_census(const CensusRequest& request, const DeclaredCounts& counts,
                                     std::span<ReadFailure> faults) {
  CensusScan census(request);
  census.count();
  return census.finish(counts, faults);
}

}  // namespace vcost
