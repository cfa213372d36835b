// The page's entry into the run: both renderings of one outcome, as the
// command line prints them, and the text the page shows beside its own
// planning table: the text without the table.
#include "web/page_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/run.h"

namespace vcost::web {
namespace {

// Runs `run` in `folder` (under tests/) and comes back.
template <typename Run>
auto in_folder(const std::string& folder, Run run) {
  struct Restore {
    std::filesystem::path before = std::filesystem::current_path();
    ~Restore() { std::filesystem::current_path(before); }
  } restore;
  std::filesystem::current_path(std::filesystem::path(VCOST_TEST_DATA_DIR) / folder);
  return run();
}

std::string command_line_output(std::vector<std::string> args) {
  std::vector<const char*> argv{"vcost_mx"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out);
  return out.str();
}

struct PageCase {
  const char* folder;
  std::vector<std::string> args;
  bool planning;  // the text ends with a planning table
};

const PageCase kCases[] = {
    {"cases/control_soft_stop_and_quoted_schedule", {"--agents", "1,4", "case", "10", "4", "0.5"}, true},
    {"cases/control_soft_stop_and_quoted_schedule", {"case", "10", "4", "0.5"}, false},
    {"cases/param_unknown_group", {"--all-faults", "--agents", "1:3", "case", "10", "8", "0.5"}, false},
    {"cases/param_file_parameters_not_costed", {"--agents", "1:3", "case", "10", "4", "0.5"}, false},
    {"cases", {"--agents", "9:3", "c", "10", "4", "1"}, false},
};

TEST(PageRun, TextAndObjectAreWhatTheCommandLinePrints) {
  for (const PageCase& c : kCases) {
    const PageRun run = in_folder(c.folder, [&] { return run_for_page(c.args); });
    std::vector<std::string> json_args = c.args;
    json_args.insert(json_args.begin(), "--json");
    EXPECT_EQ(run.text, in_folder(c.folder, [&] { return command_line_output(c.args); })) << c.folder;
    EXPECT_EQ(run.json, in_folder(c.folder, [&] { return command_line_output(json_args); })) << c.folder;
  }
}

TEST(PageRun, TextWithoutPlanningIsTheTextUpToItsPlanningTable) {
  for (const PageCase& c : kCases) {
    const PageRun run = in_folder(c.folder, [&] { return run_for_page(c.args); });
    if (!c.planning) {
      EXPECT_EQ(run.text_without_planning, run.text) << c.folder;
      continue;
    }
    ASSERT_TRUE(run.text.starts_with(run.text_without_planning)) << c.folder;
    EXPECT_TRUE(run.text.substr(run.text_without_planning.size()).starts_with("\n Planning table (")) << c.folder;
    EXPECT_EQ(run.text_without_planning.find("Planning table"), std::string::npos) << c.folder;
  }
}

// The page's answer to which chosen files are control files, and what case
// name each stands for: the name cut in place, its length in bytes returned.
TEST(PageCaseName, CutsAControlFileNameToItsCaseName) {
  const std::pair<std::string, int> cases[] = {
      {"case.vrn", 4}, {"CASE.VRN", 4}, {"dir/a b.Vrn", 7}, {"Jos\xC3\xA9.vrn", 5}, {".vrn", 0},
      {"obs.csv", -1}, {"case.vrn ", -1}, {"", -1},
  };
  for (const auto& [name, want] : cases) {
    std::string buffer = name;
    EXPECT_EQ(vcost_page_case_name(buffer.data()), want) << name;
    EXPECT_STREQ(buffer.c_str(), want < 0 ? name.c_str() : name.substr(0, static_cast<std::size_t>(want)).c_str())
        << name;
  }
}

}  // namespace
}  // namespace vcost::web
