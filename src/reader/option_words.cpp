#include "reader/option_words.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "reader/frame/line_edit.h"
#include "text/free_format.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t npos = std::string::npos;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The columns of the entry (the field between separators) that holds the
// `count` characters at `pos` of the line.
std::optional<Columns> entry_holding(const EditedLine& e, std::size_t pos, std::size_t count) {
  const std::string_view line = e.text();
  std::size_t first = pos;
  while (first > 0 && !is_separator(line[first - 1])) --first;
  std::size_t end = pos + count;
  while (end < line.size() && !is_separator(line[end])) ++end;
  return e.columns_at(first, end - first);
}

}  // namespace

void take_obsreref_words(EditedLine& e, VornData& d) {
  std::string& line = e.text();
  constexpr int kUndecided = 999;
  d.irefobs = kUndecided;
  d.irefobs_pause = 0;
  for (std::size_t p = line.find("noobsreref"); p != npos; p = line.find("noobsreref")) {
    d.irefobs = 0;
    blank_to_next_blank(line, p);
  }
  constexpr std::string_view kWord = "obsreref";
  for (std::size_t p = line.find(kWord); p != npos; p = line.find(kWord)) {
    if (d.irefobs == 0) e.fail(finding::kObsrerefContradictory);
    d.irefobs = 1;
    const std::size_t after = p + kWord.size();
    if (after >= line.size() || line[after] != '_') {
      blank_out(line, p, kWord.size() + 1);
      continue;
    }
    const std::size_t end = next_blank(line, after + 1);
    const std::string_view digits = std::string_view(line).substr(after + 1, end - after - 1).substr(0, 20);
    int pause = 0;
    // The message's spelling "obseref_" is the one users know.
    if (digits.empty() || read_int_text(digits, pause) != 0) e.fail(finding::kObsrerefPauseUnreadable);
    if (pause <= 0) e.fail(finding::kObsrerefPauseNotPositive);
    d.irefobs_pause = pause;
    blank_out(line, p, end - p);
  }
  if (d.irefobs == kUndecided) d.irefobs = 0;

  constexpr std::string_view kOrr = "orr_not_first";
  d.orr_not_first = 0;
  // The first ORR_NOT_FIRST is the one a fault names; blanking keeps its place.
  std::optional<Columns> first_orr;
  for (std::size_t p = line.find(kOrr); p != npos; p = line.find(kOrr)) {
    if (d.orr_not_first == 0) first_orr = entry_holding(e, p, kOrr.size());
    d.orr_not_first = 1;
    blank_to_next_blank(line, p);
  }
  if (d.orr_not_first == 1 && d.irefobs == 0)
    e.fail_on(first_orr, finding::kOrrNotFirstWithoutObsreref);
}

void take_obsreref_words(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_obsreref_words(e, d);
}

void take_forgive_words(EditedLine& e, VornData& d) {
  std::string& line = e.text();
  if (const std::size_t p = line.find(" nolamforgive"); p != npos)
    e.fail_on(entry_holding(e, p + 1, 12), finding::kNolamforgive);
  if (std::size_t p = line.find(" lamforgive"); p != npos) {
    d.lamforgive = 1;
    blank_out(line, p + 1, 10);
  }
  to_lower_ascii(line);
  // With both words on the line DERFORGIVE wins: it is looked at last.
  if (std::size_t p = line.find(" noderforgive"); p != npos) {
    d.derforgive = 0;
    blank_out(line, p + 1, 12);
  }
  if (std::size_t p = line.find(" derforgive"); p != npos) {
    d.derforgive = 1;
    blank_out(line, p + 1, 10);
  }
}

void take_forgive_words(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_forgive_words(e, d);
}

void take_boundscale_words(EditedLine& e, VornData& d) {
  std::string& line = e.text();
  constexpr std::string_view kWord = "boundscale";
  // A word left after the one taken is illegal: the entry holding it is named.
  const auto refuse_another = [&] {
    if (const std::size_t q = line.find(kWord); q != npos)
      e.fail_on(entry_holding(e, q, kWord.size()), finding::kIllegalEntry);
  };
  d.iboundscale = 0;
  if (std::size_t p = line.find(" noboundscale"); p != npos) {
    blank_out(line, p + 1, 12);
    refuse_another();
  }
  if (std::size_t p = line.find(" boundscale"); p != npos) {
    d.iboundscale = 1;
    blank_out(line, p + 1, 10);
    refuse_another();
  }
}

void take_boundscale_words(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_boundscale_words(e, d);
}

void take_output_option_words(EditedLine& e, VornData& d) {
  std::string& line = e.text();
  struct OptionPair {
    std::string_view positive;  // searched with a blank on each side
    std::string_view negative;
    int VornData::*field;
    std::size_t positive_blanked;  // characters blanked from the word's first letter
    std::size_t negative_blanked;
    bool contradiction_test;  // false: the negative word is looked for only when the positive one is absent
  };
  static constexpr std::array<OptionPair, 7> kPairs{{
      {" jcosaveitn ", " nojcosaveitn ", &VornData::ijco, 10, 12, false},
      {" reisaveitn ", " noreisaveitn ", &VornData::irei, 10, 12, false},
      {" jcosave ", " nojcosave ", &VornData::jcosave, 8, 10, true},
      {" verboserec ", " noverboserec ", &VornData::verboserec, 11, 13, true},
      {" parsaveitn ", " noparsaveitn ", &VornData::parsaveitn, 11, 13, true},
      {" parsaverun ", " noparsaverun ", &VornData::parsaverun, 11, 13, true},
      {" rrfsave ", " norrfsave ", &VornData::write_rrf, 8, 10, true},
  }};
  // A word at the end of the line is followed by the line's padding.
  line.push_back(' ');
  for (const OptionPair& pair : kPairs) {
    if (!pair.contradiction_test) d.*pair.field = 0;
    if (std::size_t p = line.find(pair.positive); p != npos) {
      d.*pair.field = 1;
      blank_out(line, p + 1, pair.positive_blanked);
      // Two words contradict each other: the line is at fault.
      if (pair.contradiction_test && line.find(pair.negative) != npos) e.fail(finding::kContradictoryEntries);
    } else if (std::size_t q = line.find(pair.negative); q != npos) {
      d.*pair.field = 0;
      blank_out(line, q + 1, pair.negative_blanked);
    }
  }
}

void take_output_option_words(const LineReader& in, std::string& line, VornData& d) {
  EditedLine e(in, line);
  take_output_option_words(e, d);
}

void read_phiabandon(std::string_view entry, VornData& d, const FileAccess& files, const LineReader* control,
                     const NamingPlace& place) {
  double limit = 0;
  if (read_real_columns(1, static_cast<int>(entry.size()), entry, limit) == 0) {
    if (limit <= 0) limit = kUnsetHuge;
    d.phiabandon.fill_all(limit);
    if (d.vornmode == VornMode::pareto && limit > 0)
      fail_with(finding::kPhiabandonInPareto);
    return;
  }
  if (d.noptmax <= 0) {
    d.phiabandon.fill_all(-1.0E100);
    return;
  }
  if (d.vornmode == VornMode::pareto) fail_with(finding::kScheduleInPareto);

  std::string schedule(entry.substr(0, 200));
  blank_every(schedule, kProtectedBlank);
  schedule.resize(trimmed_length(schedule));
  // Each message names the file; the line 9 in one of them is part of its text.
  const std::string path = files.resolve(schedule);
  // Its faults lie on the control-file line naming it, where that is known.
  const auto fail_naming_schedule = [&](const finding::FindingTemplate& finding) {
    if (control != nullptr && place.line > 0) control->fail_naming(finding, {{"schedule", schedule}}, place);
    fail_naming_file(finding, {{"schedule", schedule}}, schedule, path);
  };
  LineReader file;
  if (!files.open(file, schedule)) fail_naming_schedule(finding::kScheduleCannotOpen);

  bool read_error = false;
  const LineSource next_line = [&](std::string_view& text) {
    switch (file.read_raw()) {
      case LineReader::Raw::line:
        text = file.current_line;
        return true;
      case LineReader::Raw::error:
        read_error = true;
        return false;
      case LineReader::Raw::end:
        break;
    }
    return false;
  };
  double value = 0;
  const std::vector<FreeItem> items{FreeItem::real(value)};
  // Values are kept apart until the file is done: the elements they do not
  // reach take the last value read.
  std::vector<double> values;
  for (long long i = 0; i <= d.noptmax; ++i) {
    value = d.phiabandon.get(i);  // an empty value leaves the element as it was
    const FreeReadResult result = free_format_read(next_line, items);
    if (read_error || result == FreeReadResult::failure)
      fail_naming_schedule(finding::kScheduleUnreadable);
    if (result == FreeReadResult::end_of_file) break;
    values.push_back(value);
  }
  file.close();
  if (values.empty()) fail_naming_schedule(finding::kScheduleEmpty);
  d.phiabandon.fill_all(values.back());
  for (std::size_t i = 0; i < values.size(); ++i) d.phiabandon(static_cast<long long>(i)) = values[i];
}

}  // namespace vcost
