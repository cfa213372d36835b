// The whole run on arbitrary control-file bytes, in-process, in a folder of
// its own. An input that starts with "\0args " carries its own command line
// (the rest of that first line, split at blanks); every other input runs as
// "vcost_mx case 10 8 0.5" on case.vrn holding the input's bytes.
//
// The run's outcome is computed once and printed both ways. The text must be
// the banner followed by exactly the form of that outcome: the usage text, a
// plain message (an open failure or a feature gate), an error block, or a full
// report (with its planning table when one was asked for). The JSON object
// must parse and agree with the text figure for figure. Where a message names
// a line, the outcome says so beside the message, and that line must lie
// inside the file; nothing is ever read out of a message's text, which may
// echo any bytes of the input.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "working_folder.h"
#include "findings/finding_table.h"
#include "findings/template_match.h"
#include "output/json_output.h"
#include "run/outcome.h"
#include "cli/run.h"
#include "output/text_output.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "version.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kBanner = "\n VCOST_MX version " + std::string(vcost::kVersion) + ".\n\n";
using vcost::kUsageText;
constexpr std::array<std::string_view, 6> kGates = {
    vcost::gate_msg::kRandomIncrements, vcost::gate_msg::kSimultaneousIncrements, vcost::gate_msg::kRsi,
    vcost::gate_msg::kFileParameters,   vcost::gate_msg::kNoptmaxZero,            vcost::gate_msg::kNoptmaxBelowMinus2,
};
constexpr std::string_view kArgsPrefix{"\0args ", 6};
constexpr std::size_t kFileNameWidth = 200;
constexpr std::size_t kObjectRows = 2000;

std::string g_out;  // the output under check, shown when a check fails

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "output check failed: %s\n----\n%s----\n", what, g_out.c_str());
    std::abort();
  }
}

std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  while (!s.empty()) {
    std::size_t nl = s.find('\n');
    check(nl != std::string_view::npos, "output does not end with a line feed");
    lines.push_back(s.substr(0, nl));
    s.remove_prefix(nl + 1);
  }
  return lines;
}

// Lines [from, to) as written by the wrapping printer: each a blank and at
// most 78 characters, none empty. Returns the text they were wrapped from.
std::string unwrap(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
  check(from < to, "message without text");
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    std::string_view l = lines[i];
    check(l.size() >= 2 && l.size() <= 79 && l[0] == ' ', "message line out of shape");
    text.append(l.substr(1));
  }
  return text;
}

// Lines of a file by the reader's rule (a last line without a line feed
// counts); nothing when it is not a regular file that can be read.
std::optional<long long> lines_of_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::count(bytes.begin(), bytes.end(), '\n') + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The line a failure names lies inside the file it names. The control file's
// lines are the input's own; another file (an observation data file named by
// the input, or a control file named by a path) is counted where it can be
// found under the name the message shows.
void check_failure_place(const vcost::Outcome& o, long long input_lines) {
  const vcost::FailureMessage& f = o.faults.front();
  if (!f.line) return;
  check(f.file.has_value(), "a line without its file");
  check(*f.line >= 1, "message names a line before the first");
  // A fault about a file that the control file names lies on the line naming
  // it, which its message (a template without {line}) does not quote.
  const vcost::finding::FindingTemplate* t = vcost::finding::by_code(f.code);
  const bool quotes_line = t == nullptr || t->text.find("{line}") != std::string_view::npos;
  if (quotes_line) {
    check(f.message.find(vcost::format_int(*f.line)) != std::string::npos, "recorded line is not in the message");
  } else {
    check(*f.file == vcost::quoted_file_name(o.ctlfile), "a named file's fault lies outside the control file");
  }
  std::optional<long long> lines;
  if (*f.file == vcost::quoted_file_name(o.ctlfile)) {
    lines = o.ctlfile == "case.vrn" ? std::optional<long long>(input_lines) : lines_of_file(o.ctlfile);
  } else if (f.file->size() < kFileNameWidth) {
    lines = lines_of_file(*f.file);
  }
  if (lines) check(*f.line <= *lines, "message names a line the file does not have");
}

bool is_money(std::string_view v) {
  if (v == "************") return true;
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  if (v.size() < 4 || v[v.size() - 3] != '.') return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i != v.size() - 3 && (v[i] < '0' || v[i] > '9')) return false;
  return true;
}

bool is_count(std::string_view v, bool allow_na) {
  if (allow_na && v == "na") return true;
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  return !v.empty() && v.size() <= 20 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text a figure of the JSON object has in the report: "na" for null.
std::string as_text(const Json& v) { return v.is_null() ? std::string("na") : vcost::format_int(v.get<long long>()); }

// "label<padding to 62>: value"; returns the value.
std::string_view labelled(std::string_view line, std::string_view label) {
  check(line.size() > 64 && line.substr(0, label.size()) == label, "report label");
  check(line.substr(label.size(), 62 - label.size()).find_first_not_of(' ') == std::string_view::npos &&
            line.substr(62, 2) == ": ",
        "report label padding");
  return line.substr(64);
}

// The planning table from line i on: its heading, then one row per count in
// increasing order, each mark on exactly one row; the rows agree with the
// object's `rows` (null when the object was not made).
void check_planning(const std::vector<std::string_view>& l, std::size_t i, const vcost::Outcome& o, const Json& rows) {
  const std::vector<std::string_view> heading = {
      "",
      " Planning table (costs; elapsed times in minutes; idle agents while filling",
      " the Jacobian matrix before and after the switch to higher order derivs):-",
      "",
      "      agents  cost without     cost with  time without     time with   idle before    idle after",
      "                mx starter    mx starter    mx starter    mx starter        switch        switch"};
  for (std::string_view h : heading) check(i < l.size() && l[i++] == h, "planning table heading");
  const std::vector<int>& counts = o.options.planned_agents;
  const bool with_object = !rows.is_null();
  check(l.size() - i == counts.size() && (!with_object || rows.size() == counts.size()),
        "one planning row per agent count");
  std::array<int, 3> marks{};
  for (std::size_t k = 0; k < counts.size(); ++k, ++i) {
    const std::string_view row = l[i];
    const Json& r = with_object ? rows[k] : rows;
    check(row.size() >= 96, "planning row too short");
    auto field = [&](std::size_t from, std::size_t width) {
      std::string_view f = row.substr(from, width);
      return f.substr(std::min(f.find_first_not_of(' '), f.size()));
    };
    check(field(0, 12) == vcost::format_int(counts[k]) && (!with_object || r["agents"] == counts[k]),
          "planning row agents");
    check(k == 0 || counts[k] > counts[k - 1], "planning rows in increasing order");
    const std::array<const char*, 4> money = {"cost_without_starter", "cost_with_starter",
                                               "elapsed_minutes_without_starter", "elapsed_minutes_with_starter"};
    for (std::size_t m = 0; m < money.size(); ++m) {
      const std::string_view text = field(12 + 14 * m, 14);
      check(is_money(text), "planning money format");
      check(!with_object || !r[money[m]].is_number() || text == vcost::format_money(r[money[m]].get<double>()),
            "planning figure differs from the object");
    }
    check(is_count(field(68, 14), false) && is_count(field(82, 14), true), "planning idle format");
    const std::string_view tail = row.substr(96);
    const std::array<std::pair<const char*, const char*>, 3> words = {
        {{"cheapest", "cheapest"},
         {"fastest", "fastest"},
         {"fewest_agents_within_10_percent_of_fastest", "fewest agents within 10% of fastest"}}};
    auto marks_text = [&](const std::array<bool, 3>& on) {
      std::string text;
      for (std::size_t w = 0; w < words.size(); ++w) {
        if (!on[w]) continue;
        text += text.empty() ? "  " : ", ";
        text += words[w].second;
      }
      return text;
    };
    std::optional<std::array<bool, 3>> on;
    if (with_object) {
      check(field(68, 14) == as_text(r["idle_agents_jacobian_before_switch"]), "planning idle before");
      check(field(82, 14) == as_text(r["idle_agents_jacobian_after_switch"]), "planning idle after");
      on = {r[words[0].first].get<bool>(), r[words[1].first].get<bool>(), r[words[2].first].get<bool>()};
      check(tail == marks_text(*on), "planning marks differ from the object");
      // The object's printed figures are the table's cells.
      const std::array<const char*, 7> printed = {
          "agents_text", "cost_without_starter_text", "cost_with_starter_text", "elapsed_minutes_without_starter_text",
          "elapsed_minutes_with_starter_text", "idle_agents_jacobian_before_switch_text",
          "idle_agents_jacobian_after_switch_text"};
      for (std::size_t c = 0; c < printed.size(); ++c) {
        check(r[printed[c]].get<std::string>() == field(c == 0 ? 0 : 12 + 14 * (c - 1), c == 0 ? 12 : 14),
              "planning printed figure differs from the table");
      }
      check(r["marks_text"].get<std::string>() == tail.substr(std::min<std::size_t>(2, tail.size())),
            "planning printed marks differ from the table");
    } else {
      for (int mask = 0; mask < 8 && !on; ++mask) {
        const std::array<bool, 3> some = {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
        if (tail == marks_text(some)) on = some;
      }
      check(on.has_value(), "planning marks");
    }
    for (std::size_t w = 0; w < words.size(); ++w) marks[w] += (*on)[w] ? 1 : 0;
  }
  check(marks == (std::array<int, 3>{1, 1, 1}), "each mark on exactly one row");
}

// `j` is the object, or null when it was not made.
void check_report(const std::vector<std::string_view>& l, const vcost::Outcome& o, const Json& j) {
  const bool has = !j.is_null();
  const Json rep = has ? j["report"] : Json();
  // A check of the text against the object, when there is one.
  auto agree = [&](auto&& cond, const char* what) {
    if (has) check(cond(), what);
  };
  std::size_t i = 0;
  auto at = [&](std::size_t k) {
    check(k < l.size(), "report too short");
    return l[k];
  };
  check(at(0).substr(0, 43) == " Estimated cost without mx starter file = $" && is_money(at(0).substr(43)),
        "first cost line");
  check(at(1).substr(0, 43) == " Estimated cost with mx starter file    = $" && is_money(at(1).substr(43)),
        "second cost line");
  agree([&] { return rep["cost_without_starter_text"] == at(0).substr(43) && rep["cost_with_starter_text"] == at(1).substr(43); },
        "costs differ from the object");
  i = 2;
  const std::array<std::pair<const char*, std::vector<std::string_view>>, 4> warnings = {{
      {"hard_stop_hours", {" Warning: estimated costs are limited by HARDSTOPHOURS setting in VRN file."}},
      {"soft_stop_hours", {" Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file."}},
      {"unpredictable_without_lsqr",
       {" Warning: the manager's run time (and hence the total cost) is unpredictable ",
        " as a large number of parameters is being estimated, but LSQR is not being ",
        " used as the solution mechanism."}},
      {"large_problem",
       {" Warning: because of the large inverse problem dimensions, consider using ",
        " vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager."}},
  }};
  std::size_t next_warning = 0;
  std::vector<std::string> ids;
  while (at(i).empty() && at(i + 1).substr(0, 9) == " Warning:") {
    ++i;
    bool found = false;
    for (std::size_t w = next_warning; w < warnings.size() && !found; ++w) {
      const auto& text = warnings[w].second;
      if (at(i) != text[0]) continue;
      for (std::size_t k = 0; k < text.size(); ++k) check(at(i + k) == text[k], "warning text");
      i += text.size();
      ids.emplace_back(warnings[w].first);
      // The two stop-hour warnings exclude each other.
      next_warning = w < 2 ? 2 : w + 1;
      found = true;
    }
    check(found, "unknown or repeated warning");
  }
  agree(
      [&] {
        bool same = rep["warnings"].size() == ids.size();
        for (std::size_t w = 0; same && w < ids.size(); ++w) same = rep["warnings"][w]["id"] == ids[w];
        return same;
      },
      "warnings differ from the object");

  const Json specifications = has ? rep["specifications"] : Json();
  check(at(i).empty() && at(i + 1) == " Some specifications:-", "specifications heading");
  i += 2;
  std::string_view mode = labelled(at(i++), "   VORN mode of operation");
  check(mode == "estimation" || mode == "regularization" || mode == "pareto", "mode");
  agree([&] { return specifications["vorn_mode"] == mode; }, "mode differs from the object");
  auto figure = [&](std::string_view label, const char* key, bool allow_na) {
    const std::string_view v = labelled(at(i++), label);
    check(is_count(v, allow_na), "figure format");
    agree([&] { return as_text(specifications[key]) == v; }, "figure differs from the object");
    return v;
  };
  figure("   Number of adjustable parameters", "adjustable_parameters", false);
  figure("   Jacobian runs per itn before switch to higher order derivs", "jacobian_runs_before_switch", false);
  const std::string_view after =
      figure("   Jacobian runs per itn after  switch to higher order derivs", "jacobian_runs_after_switch", true);
  figure("   Parameter upgrade testing runs per iteration", "upgrade_testing_runs_per_iteration", true);
  std::string_view cycles =
      figure("   Number of upgrade testing cycles per iteration", "upgrade_testing_cycles_per_iteration", true);
  check(cycles == "0" || cycles == "1" || cycles == "na", "cycles");
  figure("   Number of iterations used for cost estimation", "iterations_costed", false);
  figure("   Number of iterations specified in VORN control file", "iterations_specified", false);

  const Json idle_json = has ? rep["idle_agents"] : Json();
  check(at(i).empty() && at(i + 1) == " Possible idle agents per iteration (in units of model runs):-",
        "idle heading");
  i += 2;
  auto idle = [&](std::string_view label, const char* key, bool allow_na) {
    std::string_view v = labelled(at(i++), label);
    check(is_count(v, allow_na), "idle count");
    // Agents left idle are never a negative number.
    check(v.empty() || v[0] != '-', "negative idle count");
    agree([&] { return as_text(idle_json[key]) == v; }, "idle figure differs from the object");
    return v;
  };
  idle("   Initial model run (if not using mx starter file)", "initial_run_without_starter", false);
  check(idle("   Initial model run (if using mx starter file)", "initial_run_with_starter", false) == "0",
        "starter file idle");
  idle("   Fill Jacobian matrix before switch to higher order derivs", "jacobian_before_switch", false);
  check((idle("   Fill Jacobian matrix after  switch to higher order derivs", "jacobian_after_switch", true) ==
         "na") == (after == "na"),
        "after switch shown together");
  idle("   Parameter upgrade testing", "upgrade_testing", false);
  if (o.options.planned_agents.empty()) {
    check(i == l.size(), "text after the report");
    agree([&] { return j["planning"].is_null(); }, "planning rows nobody asked for");
  } else {
    check_planning(l, i, o, has ? j["planning"] : Json());
  }
}

// A text of the output and a string of the object are the same, bytes that
// are not UTF-8 aside (the object shows those as U+FFFD).
bool same_text(std::string_view text, const Json& v) {
  return v.is_string() && v.dump() == Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void check_failure_object(const vcost::Outcome& o, const Json& j, const std::string& text_message) {
  check(same_text(text_message, j["error"]["message"]), "message differs from the object");
  const Json& e = j["error"];
  const std::optional<long long> line = o.faults.empty() ? std::nullopt : o.faults.front().line;
  const bool has_file = !o.faults.empty() && o.faults.front().file.has_value();
  check(e["line"].is_null() ? !line : line && e["line"] == *line, "line differs from the object");
  check(e["file"].is_null() == !has_file, "file differs from the object");
}

bool same_fault(const vcost::FailureMessage& a, const vcost::FailureMessage& b) {
  return a.message == b.message && a.line == b.line && a.file == b.file && a.code == b.code;
}

// Every fault carries a code of the table of findings, and its message is
// what that code's template gives.
void check_codes(const vcost::Outcome& o) {
  for (const vcost::FailureMessage& f : o.faults) {
    check(!f.code.empty(), "a fault without a code");
    check(vcost::testing_support::message_fits_code(f.code, f.message), "a fault's message is not its code's template");
  }
}

// Line `line` (1-based) of the file at `path` as the reader takes it (cut at
// 2000 characters, without its line feed and a carriage return before it);
// nothing when the file or the line is not there.
std::optional<std::string> line_of_file(const std::string& path, long long line) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (long long n = 1; std::getline(in, text); ++n) {
    if (n == line) return std::string(vcost::line_as_read(text));
  }
  return std::nullopt;
}

// Every finding's columns lie inside its line, and every edit of every fix
// lies inside the line it names (an insertion at most one past its end).
void check_places(const std::vector<vcost::FailureMessage>& findings) {
  for (const vcost::FailureMessage& f : findings) {
    if (f.columns) {
      check(f.line && f.path, "columns without a line of a file");
      const std::optional<std::string> line = line_of_file(*f.path, *f.line);
      check(line.has_value(), "columns on a line that the file does not hold");
      check(f.columns->first >= 1 && f.columns->first <= f.columns->last &&
                f.columns->last <= vcost::character_count(*line),
            "columns outside their line");
    }
    for (const vcost::Fix& fix : f.fixes) {
      check(!fix.title.empty() && !fix.edits.empty(), "a fix without title or edits");
      for (const vcost::TextEdit& e : fix.edits) {
        check(f.path && f.file && e.file == *f.file, "a fix edits another file than its finding's");
        const std::optional<std::string> line = line_of_file(*f.path, e.line);
        check(line.has_value(), "a fix edits a line that the file does not hold");
        check(e.first_column >= 1 && e.first_column <= e.last_column + 1 &&
                  e.last_column <= vcost::character_count(*line),
              "a fix's edit outside its line");
      }
    }
  }
}

// The same command line with --all-faults: the first fault listed is the
// default run's, the list is in file order without repeats, and where the
// file holds one fault or none the text is the default run's.
void check_all_faults(const std::vector<std::string>& args, const vcost::Outcome& o, const std::string& text) {
  std::vector<const char*> argv{args[0].c_str(), "--all-faults"};
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].c_str());
  const vcost::Outcome all = vcost::compute_outcome(static_cast<int>(argv.size()), argv.data());
  if (o.kind == vcost::OutcomeKind::usage) return;  // the option may be what is at fault
  check(all.kind == o.kind, "--all-faults: another outcome");
  const bool faulty = o.kind == vcost::OutcomeKind::control_file_error || o.kind == vcost::OutcomeKind::open_failure;
  check(faulty != all.faults.empty(), "--all-faults: faults listed for a clean file, or none for a faulty one");
  check(all.faults.size() <= 1000, "--all-faults: more than 1000 faults");
  check_codes(all);
  if (!faulty) return;
  check(same_fault(all.faults.front(), o.faults.front()),
        "--all-faults: the first fault is not the default run's");
  // Faults that name a line of the same file stand in increasing order of
  // lines, none twice; a message that names no line (a group's target, say)
  // may stand for several lines alike.
  // A fault about a named file lies on the line naming it but is found where
  // its check runs (the blanking file's after the parameter data): only the
  // faults whose messages quote their lines are held to that order.
  const auto quotes_line = [](const vcost::FailureMessage& f) {
    const vcost::finding::FindingTemplate* t = vcost::finding::by_code(f.code);
    return f.line && (t == nullptr || t->text.find("{line}") != std::string_view::npos);
  };
  for (std::size_t i = 1; i < all.faults.size(); ++i) {
    const vcost::FailureMessage& a = all.faults[i - 1];
    const vcost::FailureMessage& b = all.faults[i];
    if (quotes_line(a) && quotes_line(b) && a.file == b.file)
      check(*a.line < *b.line, "--all-faults: faults out of file order");
  }
  check_places(all.faults);
  check_places(all.warnings);
  if (all.faults.size() == 1 && !all.faults_truncated) {
    // The default run's text, then the block of warnings where there are any.
    std::ostringstream all_text;
    vcost::write_text(all, all_text);
    const std::string printed = all_text.str();
    check(printed.substr(0, text.size()) == text && (printed.size() == text.size()) == all.warnings.empty(),
          "--all-faults: one fault printed otherwise than by the default run");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vcost::fuzzing::enter_working_folder("vcost_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"vcost_mx"};
  bool own_command_line = false;
  if (input.substr(0, kArgsPrefix.size()) == kArgsPrefix) {
    own_command_line = true;
    input.remove_prefix(kArgsPrefix.size());
    std::size_t nl = std::min(input.find('\n'), input.size());
    std::string_view line = input.substr(0, nl);
    input.remove_prefix(std::min(nl + 1, input.size()));
    while (!line.empty() && args.size() < 12) {
      std::size_t b = std::min(line.find(' '), line.size());
      args.emplace_back(line.substr(0, b));
      line.remove_prefix(std::min(b + 1, line.size()));
    }
  } else {
    args.insert(args.end(), {"case", "10", "8", "0.5"});
  }
  if (FILE* f = std::fopen("case.vrn", "wb")) {
    if (!input.empty()) std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  const long long file_lines =
      std::count(input.begin(), input.end(), '\n') + (!input.empty() && input.back() != '\n' ? 1 : 0);

  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const vcost::Outcome o = vcost::compute_outcome(static_cast<int>(argv.size()), argv.data());
  std::ostringstream text_out;
  vcost::write_text(o, text_out);
  // A long planning table is the same rows over and over; the object of a
  // hundred thousand rows would take half a minute under the sanitizers, so
  // only the text of tables beyond kObjectRows is checked.
  Json j;
  if (o.planning.size() <= kObjectRows) {
    std::ostringstream json_out;
    vcost::write_json(o, json_out);
    g_out = text_out.str() + "----\n" + json_out.str();
    const std::string json_text = json_out.str();
    check(!json_text.empty() && json_text.back() == '\n', "object ends with a line feed");
    j = Json::parse(json_text, nullptr, false);
    check(!j.is_discarded() && j.is_object(), "object does not parse");
    check(j["outcome"] == vcost::outcome_name(o.kind) && j["version"] == std::string(vcost::kVersion) &&
              j["schema_version"] == (o.options.all_faults && o.kind != vcost::OutcomeKind::usage
                                          ? vcost::kJsonSchemaVersionAllFaults
                                          : vcost::kJsonSchemaVersion),
          "object heading");
  } else {
    g_out = text_out.str();
  }

  const std::string text = text_out.str();
  check_codes(o);
  if (!own_command_line || args.size() <= 8) check_all_faults(args, o, text);
  std::string_view s = text;
  check(s.substr(0, kBanner.size()) == kBanner, "banner");
  const std::string_view body = s.substr(kBanner.size());
  const std::vector<std::string_view> lines = split_lines(body);
  const std::string stars = " " + std::string(78, '*');

  switch (o.kind) {
    case vcost::OutcomeKind::usage: {
      check(own_command_line, "usage text for a sound command line");
      check(body.substr(0, kUsageText.size()) == kUsageText, "usage text");
      const bool option = o.usage.argument.starts_with("--");
      // Every refusal says what was not accepted in one line; --help refuses nothing.
      check((o.usage.reason == vcost::UsageReason::help) == o.usage.refusal.empty() &&
                o.usage.refusal.find('\n') == std::string::npos,
            "a refusal without its one line");
      if (o.usage.reason == vcost::UsageReason::help) {
        check(body == std::string(kUsageText) + std::string(vcost::kOptionsText) + std::string(vcost::kAloneText),
              "help text");
      } else if (!option) {
        check(body == kUsageText, "usage text alone for a bad positional argument");
      } else {
        const std::string_view rest = body.substr(kUsageText.size());
        check(rest.substr(0, vcost::kOptionsText.size()) == vcost::kOptionsText, "options after the usage text");
        const std::vector<std::string_view> msg = split_lines(rest.substr(vcost::kOptionsText.size()));
        check(msg.size() >= 2 && msg[0].empty(), "empty line before the option's message");
        check(unwrap(msg, 1, msg.size()).find(o.usage.argument) != std::string::npos,
              "message does not name the option");
      }
      check(same_text(body, j["usage"]["text"]), "usage text differs from the object");
      return 0;
    }
    case vcost::OutcomeKind::report:
      check_report(lines, o, j);
      return 0;
    case vcost::OutcomeKind::control_file_error: {
      if (o.faults.size() > 1 || o.faults_truncated) {
        // The block of several faults: each message, wrapped, after an empty line.
        check(lines.size() >= 6 && lines[0].empty() && lines[1] == stars &&
                  lines[2].starts_with(" Error conditions prevent continued VCOST_MX execution (") &&
                  lines.back() == stars,
              "block of faults frame");
        std::size_t at = 3;
        for (const vcost::FailureMessage& f : o.faults) {
          check(at < lines.size() && lines[at].empty(), "empty line before a fault");
          std::size_t end = at + 1;
          while (end < lines.size() - 1 && !lines[end].empty()) ++end;
          check(unwrap(lines, at + 1, end) == f.message, "a fault's message differs");
          at = end;
        }
        check(same_text(o.faults.front().message, j["error"]["message"]), "first fault differs from the object");
        return 0;
      }
      check(lines.size() >= 6 && lines[0].empty() && lines[1] == stars &&
                lines[2] == " Error condition prevents continued VCOST_MX execution:-" && lines[3].empty() &&
                lines.back() == stars,
            "error block frame");
      const std::string message = unwrap(lines, 4, lines.size() - 1);
      check(message.size() <= 1500, "message beyond its buffer");
      check(message == o.faults.front().message, "error block differs from the message");
      check_failure_place(o, file_lines);
      check_failure_object(o, j, message);
      return 0;
    }
    case vcost::OutcomeKind::open_failure:
    case vcost::OutcomeKind::not_costed: {
      check(lines.size() >= 2 && lines[0].empty(), "empty line after the banner");
      const std::string message = unwrap(lines, 1, lines.size());
      const std::string_view ending =
          o.kind == vcost::OutcomeKind::not_costed ? o.gate_message : std::string_view(o.faults.front().message);
      check(message == ending, "plain message differs from the message");
      if (o.kind == vcost::OutcomeKind::not_costed) {
        check(std::find(kGates.begin(), kGates.end(), message) != kGates.end() && j["gate"].is_string(),
              "plain message that is none of the known ones");
      } else {
        check(own_command_line && message == "Cannot open VORN control file " + vcost::quoted_file_name(o.ctlfile) + ".",
              "open failure message");
      }
      check_failure_object(o, j, message);
      return 0;
    }
  }
  check(false, "unknown outcome");
  return 0;
}
