// The --json object of each outcome, from runs on the end-to-end cases'
// control files and from a report built by hand.
#include "output/json_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cost/cost_store_fixture.h"
#include "cli/run.h"
#include "output/text_output.h"

namespace vcost {
namespace {

using Json = nlohmann::json;

// The run in `folder` (under tests/), as text and as the object.
struct TextAndObject {
  // What the run prints without --json.
  std::string text;
  Json object;
};

// Runs the same arguments twice, first plain and then with --json, so that a test can hold the
// object against the text. The folder becomes the current one for the whole process, which lets
// the cases name their files without a path.
TextAndObject run_in(const std::string& folder, std::vector<std::string> args) {
  // Back to where the tests run, however this run ends.
  struct Restore {
    // Read when `restore` is constructed, which has to come before the change of folder below.
    std::filesystem::path before = std::filesystem::current_path();
    // Also runs when Json::parse throws, so a failed run does not leave later tests in the wrong
    // folder.
    ~Restore() { std::filesystem::current_path(before); }
  } restore;
  std::filesystem::current_path(std::filesystem::path(VCOST_TEST_DATA_DIR) / folder);
  auto once = [](const std::vector<std::string>& a) {
    // The pointers borrow from the strings in `a`, which outlive the call. The first entry is the
    // program's name, as in a real argv.
    std::vector<const char*> argv{"vcost_mx"};
    for (const auto& s : a) argv.push_back(s.c_str());
    std::ostringstream out;
    run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out);
    return out.str();
  };
  TextAndObject r;
  r.text = once(args);
  // Inserted after the text run, which must not see it, and ahead of the case name and its
  // figures.
  args.insert(args.begin(), "--json");
  // The parse throws on anything besides a single JSON value, so a banner or stray text around the
  // object fails the test.
  r.object = Json::parse(once(args));
  return r;
}

// Begins the text output but is not part of the object's usage text, so the usage test puts it in
// front before comparing.
const std::string kBanner = "\n VCOST_MX version 18.7.\n\n";

// Run without arguments, which is a usage outcome: even an object without a report carries these
// three.
TEST(JsonOutcome, EveryObjectNamesTheToolAndTheSchemaVersion) {
  const Json j = run_in("cases", {}).object;
  EXPECT_EQ(j["tool"], "vcost_mx");
  EXPECT_EQ(j["version"], "18.7");
  EXPECT_EQ(j["schema_version"], 3);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* reason;
  // Json rather than a string, so that nullptr stands for a JSON null: no single argument is to
  // blame.
  Json argument;
  // The argument as it was typed, hence the string "0" and not the number; null when it was left
  // out.
  Json value;
};

TEST(JsonOutcome, UsageNamesTheArgumentAndCarriesTheText) {
  const UsageCase cases[] = {
      {"no arguments", {}, "no_arguments", nullptr, nullptr},
      {"help", {"--help"}, "help", nullptr, nullptr},
      {"agents at zero", {"c", "10", "0", "1"}, "out_of_range", "agents", "0"},
      {"rate missing", {"c", "10", "4"}, "missing", "rate", nullptr},
      {"backwards range", {"--agents", "9:3", "c", "10", "4", "1"}, "out_of_range", "--agents", "9:3"},
  };
  for (const UsageCase& c : cases) {
    const TextAndObject r = run_in("cases", c.args);
    EXPECT_EQ(r.object["outcome"], "usage") << c.name;
    EXPECT_EQ(r.object["usage"]["reason"], c.reason) << c.name;
    EXPECT_EQ(r.object["usage"]["argument"], c.argument) << c.name;
    EXPECT_EQ(r.object["usage"]["value"], c.value) << c.name;
    EXPECT_EQ(kBanner + r.object["usage"]["text"].get<std::string>(), r.text) << c.name;
  }
}

TEST(JsonOutcome, OpenFailureNamesTheFileAsTheMessageDoes) {
  const Json j = run_in("cases", {"no case", "10", "4", "1", "3"}).object;
  EXPECT_EQ(j["outcome"], "open_failure");
  // The whole object is compared, so a key that is added or lost fails as well as a changed value.
  // The file is quoted here because its name holds a blank, as in the message; the control_file
  // input below has it without quotes.
  EXPECT_EQ(j["error"], (Json{{"message", "Cannot open VORN control file \"no case.vrn\"."},
                              {"code", "FR01"},
                              {"file", "\"no case.vrn\""},
                              {"line", nullptr},
                              {"columns", nullptr},
                              {"fixes", Json::array()}}));
  EXPECT_EQ(j["warnings"], Json::array());
  // Numbers compare by value in this library, so 10 and 10.0 count as equal and the check does not
  // tell an integer from a floating-point figure.
  EXPECT_EQ(j["inputs"], (Json{{"casename", "no case"},
                               {"control_file", "no case.vrn"},
                               {"runtime", 10.0},
                               {"agents", 4},
                               {"rate", 1.0},
                               {"itn_override", 3},
                               {"planned_agents", nullptr}}));
}

struct ErrorCase {
  const char* folder;
  // A std::string because one message holds two NUL bytes, at which a C string would end. That row
  // therefore gives its length, 77, which has to be counted again if the text changes.
  std::string message;
  const char* code;
  Json file;
  // Null when the message gives no line, as for the empty file.
  Json line;
  // First and last column of the name, both included: "hydraulic_cond" has 14 characters and lies
  // on 27 to 40, and the schedule name has 22 with its NUL bytes and lies on 28 to 49.
  Json columns;
};

// The line and file are those filled into the message, never words of the
// text it echoes; a fault about a file that the control file names lies on
// the line naming it (the schedule file's message holds "line 9" as text),
// its columns on the name. The code is that of the message's template.
TEST(JsonOutcome, ControlFileErrorPlacesTheFault) {
  const ErrorCase cases[] = {
      {"cases/param_unknown_group", "Unknown parameter group \"hydraulic_cond\" at line 16 of file case.vrn.",
       "PD06", "case.vrn", 16, Json::array({27, 40})},
      {"cases/control_line7_schedule_name_holds_line_0",
       std::string("Cannot open file sched line 0 \0\0 of.dat cited at line 9 of VORN control file.", 77),
       "OW08", "case.vrn", 9, Json::array({28, 49})},
      {"cases/frame_empty_file", "Unexpected end encountered to file case.vrn.", "FR05", "case.vrn", nullptr, nullptr},
  };
  for (const ErrorCase& c : cases) {
    const Json j = run_in(c.folder, {"case", "10", "8", "0.5"}).object;
    EXPECT_EQ(j["outcome"], "control_file_error") << c.folder;
    EXPECT_EQ(j["error"], (Json{{"message", c.message},
                                {"code", c.code},
                                {"file", c.file},
                                {"line", c.line},
                                {"columns", c.columns},
                                {"fixes", Json::array()}}))
        << c.folder;
  }
}

TEST(JsonOutcome, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
  const Json j = run_in("cases/hostile_bytes_above_127_in_message", {"case", "10", "8", "0.5"}).object;
  const std::string message = j["error"]["message"];
  // These three bytes are U+FFFD in UTF-8. One is enough; the test does not fix how many there
  // are.
  EXPECT_NE(message.find("\xEF\xBF\xBD"), std::string::npos);
  // Compared from the end, since the length of the part before depends on the replacements. The
  // expected ending has 28 characters.
  EXPECT_EQ(message.substr(message.size() - 28), "at line 15 of file case.vrn.");
}

TEST(JsonOutcome, NotCostedNamesTheGate) {
  const Json j = run_in("cases/param_file_parameters_not_costed", {"case", "10", "4", "0.5"}).object;
  EXPECT_EQ(j["outcome"], "not_costed");
  EXPECT_EQ(j["gate"], "file_parameters");
  // The error has the same six keys as for a faulty control file, but just the message is filled
  // in, because a gate points at no place in the file.
  EXPECT_EQ(j["error"], (Json{{"message", std::string(gate_msg::kFileParameters)},
                              {"code", nullptr},
                              {"file", nullptr},
                              {"line", nullptr},
                              {"columns", nullptr},
                              {"fixes", Json::array()}}));
}

TEST(JsonOutcome, ReportWithPlanningRows) {
  const Json j =
      run_in("cases/control_soft_stop_and_quoted_schedule", {"--agents", "1,4", "case", "10", "4", "0.5"}).object;
  EXPECT_EQ(j["outcome"], "report");
  EXPECT_EQ(j["inputs"]["planned_agents"], "1,4");
  const Json& rep = j["report"];
  EXPECT_EQ(rep["cost_without_starter"], 125.0);
  EXPECT_EQ(rep["cost_with_starter_text"], "125.00");
  EXPECT_EQ(rep["warnings"],
            Json::parse(R"([{"id": "soft_stop_hours",
                             "text": "Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file."}])"));
  EXPECT_EQ(rep["specifications"], Json::parse(R"({"vorn_mode": "estimation", "adjustable_parameters": 3,
      "jacobian_runs_before_switch": 3, "jacobian_runs_after_switch": 6, "upgrade_testing_runs_per_iteration": 4,
      "upgrade_testing_cycles_per_iteration": 0, "iterations_costed": 8, "iterations_specified": 10})"));
  // The figures follow from 4 agents and the runs above: 1 initial run leaves 3 idle, 3 Jacobian
  // runs leave 1, 6 runs take two rounds of 4 and leave 2, and 4 upgrade runs leave none.
  EXPECT_EQ(rep["idle_agents"], Json::parse(R"({"initial_run_without_starter": 3, "initial_run_with_starter": 0,
      "jacobian_before_switch": 1, "jacobian_after_switch": 2, "upgrade_testing": 0})"));
  // An ASSERT, because the second row is indexed next and must exist.
  ASSERT_EQ(j["planning"].size(), 2u);
  const Json& four = j["planning"][1];
  EXPECT_EQ(four["agents"], 4);
  EXPECT_EQ(four["cost_without_starter"], rep["cost_without_starter"]) << "the row of the run's own pool";
  EXPECT_EQ(four["stop_limited"], true);
  // The divisor is the agents plus one, times the rate. The row for one agent agrees: 50 / (2 x
  // 0.5) is 50 minutes too.
  EXPECT_EQ(four["elapsed_minutes_without_starter"], 50.0) << "125 / (5 x 0.5)";
  EXPECT_EQ(four["elapsed_minutes_with_starter"], 50.0);
}

// Each figure of a row also as the table prints it, beside its number; the
// marks as the words the table prints after the figures.
TEST(JsonOutcome, PlanningRowsCarryTheirPrintedFigures) {
  // Held by value: the object belongs to a temporary that is gone after this statement, and a
  // reference into it would dangle.
  const Json rows =
      run_in("cases/control_soft_stop_and_quoted_schedule", {"--agents", "1,4", "case", "10", "4", "0.5"})
          .object["planning"];
  // Keeps just the keys ending in "_text", so that comparing whole objects also catches a printed
  // figure that is missing or one too many.
  const auto printed = [](const Json& row) {
    Json texts = Json::object();
    for (const auto& [key, value] : row.items()) {
      if (key.ends_with("_text")) texts[key] = value;
    }
    return texts;
  };
  // Both rows take 50.00 minutes, yet the marks stand on this one alone, which is cheaper and has
  // fewer agents.
  EXPECT_EQ(printed(rows[0]), Json::parse(R"({"agents_text": "1", "cost_without_starter_text": "50.00",
      "cost_with_starter_text": "50.00", "elapsed_minutes_without_starter_text": "50.00",
      "elapsed_minutes_with_starter_text": "50.00", "idle_agents_jacobian_before_switch_text": "0",
      "idle_agents_jacobian_after_switch_text": "0",
      "marks_text": "cheapest, fastest, fewest agents within 10% of fastest"})"));
  // A row without marks has an empty string, not null.
  EXPECT_EQ(printed(rows[1]), Json::parse(R"({"agents_text": "4", "cost_without_starter_text": "125.00",
      "cost_with_starter_text": "125.00", "elapsed_minutes_without_starter_text": "50.00",
      "elapsed_minutes_with_starter_text": "50.00", "idle_agents_jacobian_before_switch_text": "1",
      "idle_agents_jacobian_after_switch_text": "2", "marks_text": ""})"));
}

// Null tells a run that asked for no planning from one with an empty table.
TEST(JsonOutcome, WithoutAgentsOptionPlanningIsNull) {
  const Json j = run_in("cases/control_soft_stop_and_quoted_schedule", {"case", "10", "4", "0.5"}).object;
  EXPECT_TRUE(j["planning"].is_null());
  EXPECT_TRUE(j["inputs"]["planned_agents"].is_null());
}

// Figures that do not apply are null; warnings of several lines are one text.
TEST(JsonOutcome, ReportFiguresThatDoNotApplyAreNull) {
  // With noptmax at -1 one iteration is costed, and the figures for the time after the switch and
  // for upgrade testing have nothing to describe.
  VornData d = testing_store::store_for({{2, 2600, 0}}, {.noptmax = -1});
  d.nxrow = 10001;
  Outcome o;
  o.kind = OutcomeKind::report;
  o.options.json = true;
  // The 200 goes to both calls and has to stay the same in both, so that the report fits the
  // estimate.
  o.report = make_report(estimate_cost(d, {1.0, 200, 1.0, -9999}), d, 200);
  std::ostringstream out;
  write_json(o, out);
  const Json rep = Json::parse(out.str())["report"];
  EXPECT_TRUE(rep["specifications"]["jacobian_runs_after_switch"].is_null());
  EXPECT_TRUE(rep["specifications"]["upgrade_testing_runs_per_iteration"].is_null());
  EXPECT_TRUE(rep["specifications"]["upgrade_testing_cycles_per_iteration"].is_null());
  EXPECT_EQ(rep["specifications"]["iterations_costed"], 1);
  EXPECT_TRUE(rep["idle_agents"]["jacobian_after_switch"].is_null());
  // Arrays compare in order, so the sequence of the warnings is checked along with their text.
  EXPECT_EQ(rep["warnings"], Json::parse(R"([
      {"id": "unpredictable_without_lsqr",
       "text": "Warning: the manager's run time (and hence the total cost) is unpredictable as a large number of parameters is being estimated, but LSQR is not being used as the solution mechanism."},
      {"id": "large_problem",
       "text": "Warning: because of the large inverse problem dimensions, consider using vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager."}])"));
}

}  // namespace
}  // namespace vcost
