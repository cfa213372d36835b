// The table of findings: its codes are unique and well formed, every
// template in it is listed once, docs/faults.md documents exactly its codes
// with their messages as printed, and every fault of every end-to-end case
// carries the code whose template its message fills.
#include "findings/finding_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "findings/template_match.h"
#include "run/outcome.h"

namespace vcost {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Letters then digits: the group, then the number within it.
bool well_formed(std::string_view code) {
  std::size_t i = 0;
  while (i < code.size() && code[i] >= 'A' && code[i] <= 'Z') ++i;
  const std::size_t letters = i;
  while (i < code.size() && code[i] >= '0' && code[i] <= '9') ++i;
  return letters > 0 && i > letters && i == code.size();
}

std::string_view group_of(std::string_view code) { return code.substr(0, code.find_first_of("0123456789")); }
int number_of(std::string_view code) { return std::stoi(std::string(code.substr(group_of(code).size()))); }

TEST(FindingTable, CodesAreUniqueLettersThenDigitsNumberedInOrderWithinTheirGroups) {
  std::set<std::string_view> codes;
  std::set<std::string_view> texts;
  std::set<std::string_view> groups_done;
  std::string_view group;
  int number = 0;
  for (const finding::FindingTemplate* f : finding::kAll) {
    EXPECT_TRUE(well_formed(f->code)) << f->code;
    EXPECT_TRUE(codes.insert(f->code).second) << "code given twice: " << f->code;
    EXPECT_TRUE(texts.insert(f->text).second) << "template written twice: " << f->text;
    EXPECT_FALSE(f->text.empty()) << f->code;
    if (!well_formed(f->code)) continue;
    if (group_of(f->code) != group) {
      // A group stands in one run of the table.
      EXPECT_TRUE(groups_done.insert(group_of(f->code)).second) << "group split: " << f->code;
      group = group_of(f->code);
      number = 0;
    }
    EXPECT_EQ(number_of(f->code), ++number) << f->code;
    EXPECT_EQ(finding::by_code(f->code), f);
  }
  EXPECT_EQ(finding::by_code("XX01"), nullptr);
}

TEST(FindingTable, EveryTemplateOfTheHeaderIsInTheWholeTable) {
  const std::string source = read_text(VCOST_FINDINGS_TABLE);
  ASSERT_FALSE(source.empty()) << VCOST_FINDINGS_TABLE;
  std::size_t defined = 0;
  for (std::size_t at = source.find("inline constexpr FindingTemplate k"); at != std::string::npos;
       at = source.find("inline constexpr FindingTemplate k", at + 1))
    ++defined;
  EXPECT_EQ(defined, finding::kAll.size()) << "a template defined but not listed in kAll, or listed twice";
}

// The entries of docs/faults.md: a heading "### <code>", then the message as
// printed in the first fenced block under it.
struct DocumentedFinding {
  std::string code;
  std::vector<std::string> message;  // the lines of the first fenced block
};

std::vector<DocumentedFinding> documented_findings() {
  std::vector<DocumentedFinding> found;
  bool in_block = false;
  bool block_taken = true;
  for (const std::string& line : lines_of(read_text(VCOST_FAULTS_DOC))) {
    if (line.starts_with("```")) {
      in_block = !in_block;
      if (!in_block) block_taken = true;
      continue;
    }
    if (in_block) {
      if (!block_taken) found.back().message.push_back(line);
      continue;
    }
    if (line.starts_with("### ")) {
      found.push_back(DocumentedFinding{line.substr(4), {}});
      block_taken = false;
    }
  }
  return found;
}

TEST(FindingTable, TheFaultsPageDocumentsEveryCodeWithItsMessageAsPrinted) {
  const std::vector<DocumentedFinding> documented = documented_findings();
  ASSERT_FALSE(documented.empty()) << VCOST_FAULTS_DOC;
  std::map<std::string, int> times;
  for (const DocumentedFinding& d : documented) {
    ++times[d.code];
    const finding::FindingTemplate* f = finding::by_code(d.code);
    EXPECT_NE(f, nullptr) << "documented, but no such code: \"" << d.code << "\"";
    if (f == nullptr) continue;
    ASSERT_EQ(d.message.size(), 1u) << d.code << ": the message as printed, on one line of a fenced block";
    EXPECT_EQ(d.message.front(), printed_template(*f)) << d.code;
  }
  for (const finding::FindingTemplate* f : finding::kAll)
    EXPECT_EQ(times[std::string(f->code)], 1) << "documented " << times[std::string(f->code)] << " times: " << f->code;
  // In the order of the table, so that one can be held against the other.
  std::vector<std::string> order;
  for (const DocumentedFinding& d : documented) order.push_back(d.code);
  std::vector<std::string> table_order;
  for (const finding::FindingTemplate* f : finding::kAll) table_order.emplace_back(f->code);
  EXPECT_EQ(order, table_order);
}

TEST(FindingTemplates, AMessageFillsItsTemplateOnly) {
  EXPECT_TRUE(fills_template("Unknown group \"{group}\" at line {line}.", "Unknown group \"a} at line 1\" at line 2."));
  EXPECT_TRUE(fills_template("{name} must be 0 or 1.", "X must be 0 or 1."));
  EXPECT_FALSE(fills_template("{name} must be 0 or 1.", "X must be 0 or 2."));
  EXPECT_FALSE(fills_template("At line {line} of {file}.", "At line 3 of x"));
  EXPECT_TRUE(fills_template("No placeholder.", "No placeholder."));
  EXPECT_FALSE(fills_template("No placeholder.", "No placeholder. "));
  EXPECT_TRUE(message_fits_code("EQ06", "[Line 12 of VORN control file] Error in equation: illegal function name  \"f\"."));
  EXPECT_FALSE(message_fits_code("EQ06", "Error in equation: illegal function name  \"f\"."));
  // Cut at the 1500th character, inside a placeholder's value or inside
  // the text after it.
  for (const std::size_t group_length : {1480u, 1470u}) {
    const std::string whole = "Unknown observation group \"" + std::string(group_length, 'g') + "\" at line 9 of file x.";
    EXPECT_TRUE(message_fits_code("FR13", whole.substr(0, 1500))) << group_length;
    EXPECT_FALSE(message_fits_code("FR13", whole.substr(0, 1499))) << group_length;
  }
}

// Every end-to-end case run in its folder, with and without --all-faults:
// each fault's code is the one whose template its message fills.
TEST(FindingCodes, EveryFaultOfEveryCaseCarriesItsTemplatesCode) {
  struct Restore {
    fs::path before = fs::current_path();
    ~Restore() { fs::current_path(before); }
  } restore;
  std::set<std::string_view> seen;
  int cases = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VCOST_TEST_DATA_DIR) / "cases")) {
    const fs::path dir = entry.path();
    if (!fs::exists(dir / "expected")) continue;
    std::vector<std::string> args = lines_of(read_text(dir / "args"));
    fs::path workdir = dir;
    if (fs::exists(dir / "workdir")) workdir = dir / lines_of(read_text(dir / "workdir")).front();
    fs::current_path(workdir);
    ++cases;
    for (const bool all_faults : {false, true}) {
      std::vector<const char*> argv{"vcost_mx"};
      if (all_faults) argv.push_back("--all-faults");
      for (const std::string& a : args) argv.push_back(a.c_str());
      const Outcome o = compute_outcome(static_cast<int>(argv.size()), argv.data());
      for (const FailureMessage& f : o.faults) {
        EXPECT_TRUE(message_fits_code(f.code, f.message))
            << dir.filename() << ": code \"" << f.code << "\" for: " << f.message;
        seen.insert(f.code);
      }
    }
  }
  EXPECT_GT(cases, 200);
  // The cases show faults of every section; a count well below this means
  // the faults went missing.
  EXPECT_GT(seen.size(), 100u);
}

}  // namespace
}  // namespace vcost
