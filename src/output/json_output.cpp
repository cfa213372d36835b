/*
 * Turns an outcome into one indented JSON object. write_json picks the members by the kind of
 * outcome, and the helpers above it each build one nested value, with null standing for what is
 * absent. The object is built in memory and dumped to text except for the planning rows, which are
 * streamed into the place of an empty array in that text. Members print in the order they are
 * assigned, because the object type keeps insertion order, and the splice relies on this:
 * "planning" has to stay the last member.
 */
#include "output/json_output.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace vcost {

namespace {

using Json = nlohmann::ordered_json;

// An optional holding 0 gives 0 and an empty one gives null, so a reader can tell a figure of zero
// from one that does not apply.
template <typename T>
Json or_null(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

Json text_or_null(std::string_view s) { return s.empty() ? Json(nullptr) : Json(std::string(s)); }

// A warning's text as one line: its printed lines without their leading blank.
std::string warning_text(const ReportWarning& w) {
  // Lines are joined with nothing between them but what they hold themselves. Each line needs at
  // least its one leading character, since substr(1) throws on an empty view.
  std::string text;
  for (std::string_view line : w.lines) text.append(line.substr(1));
  return text;
}

Json inputs_json(const Outcome& o) {
  Json in;
  in["casename"] = o.casename;
  in["control_file"] = o.ctlfile;
  in["runtime"] = o.inputs.runtime;
  in["agents"] = o.inputs.agents;
  in["rate"] = o.inputs.rate;
  // A negative value means no override and becomes null; 0 is an override and is written as 0.
  in["itn_override"] = o.inputs.itn_override >= 0 ? Json(o.inputs.itn_override) : Json(nullptr);
  // The list decides whether there is a value, but what is written is the text form of the
  // request, not the list itself.
  in["planned_agents"] = o.options.planned_agents.empty() ? Json(nullptr) : Json(o.options.agents_text);
  return in;
}

Json fix_json(const Fix& fix) {
  Json edits = Json::array();
  for (const TextEdit& e : fix.edits) {
    // A braced list in which each entry is a pair starting with a string becomes an object. An
    // entry without its string key would turn the whole list into an array.
    edits.push_back(Json{{"file", e.file},
                         {"line", e.line},
                         {"first_column", e.first_column},
                         {"last_column", e.last_column},
                         {"text", e.text}});
  }
  return Json{{"title", fix.title}, {"preferred", fix.preferred}, {"edits", std::move(edits)}};
}

Json failure_json(const FailureMessage& f) {
  Json e;
  e["message"] = f.message;
  e["code"] = f.code.empty() ? Json(nullptr) : Json(f.code);
  e["file"] = or_null(f.file);
  e["line"] = or_null(f.line);
  // The two columns go out as an array of first and last, so a pair of 5 and 9 gives [5, 9];
  // without columns the member stays, as null.
  e["columns"] = f.columns ? Json::array({f.columns->first, f.columns->last}) : Json(nullptr);
  Json fixes = Json::array();
  for (const Fix& fix : f.fixes) fixes.push_back(fix_json(fix));
  e["fixes"] = std::move(fixes);
  return e;
}

// The warnings about the files read, in the order of the files.
void add_warnings(const Outcome& o, Json& j) {
  Json warnings = Json::array();
  for (const FailureMessage& w : o.warnings) warnings.push_back(failure_json(w));
  j["warnings"] = std::move(warnings);
}

// Every fault listed, in the order of the file, and whether reading stopped
// at the limit.
void add_faults(const Outcome& o, Json& j) {
  Json faults = Json::array();
  for (const FailureMessage& f : o.faults) faults.push_back(failure_json(f));
  j["faults"] = std::move(faults);
  j["faults_truncated"] = o.faults_truncated;
}

Json report_json(const Report& r) {
  Json rep;
  rep["cost_without_starter"] = r.cost_without;
  rep["cost_without_starter_text"] = r.cost_without_text;
  rep["cost_with_starter"] = r.cost_with;
  rep["cost_with_starter_text"] = r.cost_with_text;
  Json warnings = Json::array();
  for (const ReportWarning& w : r.warnings) warnings.push_back(Json{{"id", w.id}, {"text", warning_text(w)}});
  rep["warnings"] = std::move(warnings);
  rep["specifications"] = Json{
      {"vorn_mode", r.vornmode},
      {"adjustable_parameters", r.nespar},
      {"jacobian_runs_before_switch", r.jacruns_before},
      {"jacobian_runs_after_switch", or_null(r.jacruns_after)},
      {"upgrade_testing_runs_per_iteration", or_null(r.upgrade_runs)},
      {"upgrade_testing_cycles_per_iteration", or_null(r.upgrade_cycles)},
      {"iterations_costed", r.itns_used},
      {"iterations_specified", r.itns_specified},
  };
  rep["idle_agents"] = Json{
      {"initial_run_without_starter", r.idle_initial_without},
      {"initial_run_with_starter", r.idle_initial_with},
      {"jacobian_before_switch", r.idle_jacobian.before},
      {"jacobian_after_switch", or_null(r.idle_jacobian.after)},
      {"upgrade_testing", r.idle_upgrade},
  };
  return rep;
}

// Indents by two blanks and leaves characters beyond ASCII as they are. The replace handler
// matters because the default one throws on bytes that are not UTF-8, and names and messages may
// hold such bytes. The row writer uses this function too, so its numbers look like those of the
// whole object.
std::string dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

// The members of a planning row, in the order the object shows them: each
// figure as a number, then as the table prints it.
constexpr std::size_t kPlanRowMembers = 19;
// The keys are views of string literals, so they outlive the array. A new member needs
// kPlanRowMembers raised with it: too small a count does not compile, while too large a one leaves
// entries with an empty key and a null value.
std::array<std::pair<std::string_view, Json>, kPlanRowMembers> plan_row_members(const PlanRow& row) {
  PlanRowText t = plan_row_text(row);
  return {{
      {"agents", row.agents},
      {"agents_text", std::move(t.agents)},
      {"cost_without_starter", row.cost_without},
      {"cost_without_starter_text", std::move(t.cost_without)},
      {"cost_with_starter", row.cost_with},
      {"cost_with_starter_text", std::move(t.cost_with)},
      {"elapsed_minutes_without_starter", row.elapsed_without},
      {"elapsed_minutes_without_starter_text", std::move(t.elapsed_without)},
      {"elapsed_minutes_with_starter", row.elapsed_with},
      {"elapsed_minutes_with_starter_text", std::move(t.elapsed_with)},
      {"stop_limited", row.elapsed_limited},
      {"idle_agents_jacobian_before_switch", row.idle.before},
      {"idle_agents_jacobian_before_switch_text", std::move(t.idle_before)},
      {"idle_agents_jacobian_after_switch", or_null(row.idle.after)},
      {"idle_agents_jacobian_after_switch_text", std::move(t.idle_after)},
      {"cheapest", row.cheapest},
      {"fastest", row.fastest},
      {"fewest_agents_within_10_percent_of_fastest", row.near_fastest},
      {"marks_text", std::move(t.marks)},
  }};
}

// A sweep may hold a hundred thousand rows: they are written member by
// member, indented as the array of the whole object would be (a row at four
// blanks, its members at six), in blocks, rather than built into the object
// first.
void write_plan_rows(const std::vector<PlanRow>& rows, std::ostream& out) {
  constexpr std::size_t kBlock = 1 << 16;
  std::string block;
  // The size is checked only after a whole row, so the extra 2048 characters leave room for the
  // row that carries the block past its limit.
  block.reserve(kBlock + 2048);
  block.append("[\n");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    block.append("    {\n");
    const auto members = plan_row_members(rows[i]);
    for (std::size_t m = 0; m < members.size(); ++m) {
      const auto& [key, value] = members[m];
      block.append("      \"").append(key).append("\": ");
      // The printed figures and marks are digits, points, minus signs,
      // asterisks and plain words: nothing in them needs escaping.
      if (value.is_string()) block.append("\"").append(value.get_ref<const std::string&>()).append("\"");
      else block.append(dump(value));
      // JSON allows no comma after a last element, so the last member here, and the last row
      // below, end with a line feed alone.
      block.append(m + 1 < members.size() ? ",\n" : "\n");
    }
    block.append(i + 1 < rows.size() ? "    },\n" : "    }\n");
    if (block.size() >= kBlock) {
      out << block;
      block.clear();
    }
  }
  // Two blanks put the bracket in line with the "planning" key. No line feed follows, because the
  // caller goes on with the rest of the object.
  block.append("  ]");
  out << block;
}

}  // namespace

void write_json(const Outcome& o, std::ostream& out) {
  Json j;
  j["tool"] = "vcost_mx";
  j["version"] = kVersion;
  // A usage outcome adds no fault list, so it keeps the plain schema version even when all faults
  // were asked for.
  const bool all_faults = o.options.all_faults && o.kind != OutcomeKind::usage;
  j["schema_version"] = all_faults ? kJsonSchemaVersionAllFaults : kJsonSchemaVersion;
  j["outcome"] = outcome_name(o.kind);
  switch (o.kind) {
    case OutcomeKind::usage:
      j["usage"] = Json{
          {"reason", usage_reason_name(o.usage.reason)},
          {"argument", text_or_null(o.usage.argument)},
          {"value", or_null(o.usage.value)},
          {"text", o.usage_text},
      };
      break;
    case OutcomeKind::open_failure:
    case OutcomeKind::control_file_error:
      j["inputs"] = inputs_json(o);
      // Both kinds need at least one entry in the faults. The first is the "error" in either mode,
      // and with all faults asked for it appears again at the head of "faults".
      j["error"] = failure_json(o.faults.front());
      if (all_faults) add_faults(o, j);
      add_warnings(o, j);
      break;
    case OutcomeKind::not_costed:
      j["inputs"] = inputs_json(o);
      j["gate"] = o.gate;
      {
        // Going through a FailureMessage gives "error" the same members here as for a failed file,
        // though only the message is set.
        FailureMessage gate;
        gate.message = o.gate_message;
        j["error"] = failure_json(gate);
      }
      if (all_faults) add_faults(o, j);
      add_warnings(o, j);
      break;
    case OutcomeKind::report:
      j["inputs"] = inputs_json(o);
      if (all_faults) add_faults(o, j);
      add_warnings(o, j);
      j["report"] = report_json(o.report);
      // Null says that no planning was asked for, an empty array that it was. The array is also
      // the marker that the splice below looks for, so nothing may be added to the object after
      // it.
      j["planning"] = o.options.planned_agents.empty() ? Json(nullptr) : Json::array();
      break;
  }
  const std::string text = dump(j);
  // The planning rows go where the object holds its empty array, its last member.
  constexpr std::string_view kEmptyPlanning = "\"planning\": []";
  // Searching from the end finds the last member at once. Text inside a string value cannot match,
  // since its quotes are written with a backslash. With no rows, or where "planning" is null or
  // missing, the object is written whole.
  const std::size_t at = o.planning.empty() ? std::string::npos : text.rfind(kEmptyPlanning);
  if (at == std::string::npos) {
    out << text << '\n';
    return;
  }
  // Steps back over the two brackets: the marker has 14 characters, so the rows start 12 after its
  // beginning, at the opening bracket. write_plan_rows writes both brackets itself, and the text
  // resumes behind the old pair.
  const std::size_t rows_at = at + kEmptyPlanning.size() - 2;
  out.write(text.data(), static_cast<std::streamsize>(rows_at));
  write_plan_rows(o.planning, out);
  out << std::string_view(text).substr(rows_at + 2) << '\n';
}

}  // namespace vcost
