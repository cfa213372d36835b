// Every fault in one pass: on generated files that read clean, item-line
// faults placed on random lines are listed exactly as the run without
// --all-faults reports each of them alone, in file order; and the list stops
// at 1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "findings/template_match.h"
#include "run/outcome.h"
#include "reader/generated_control_file.h"
#include "reader/frame/line_reader.h"
#include "scratch_folder.h"

namespace vcost {
namespace {

using namespace testing_support;

Outcome run_on(const ScratchFolder& folder, const std::string& text, bool all_faults) {
  folder.write("case.vrn", text);
  const std::string name = (folder.path() / "case").string();
  std::vector<const char*> argv{"vcost_mx"};
  if (all_faults) argv.push_back("--all-faults");
  for (const char* a : {name.c_str(), "10", "8", "0.5"}) argv.push_back(a);
  return compute_outcome(static_cast<int>(argv.size()), argv.data());
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A fault of one item line, which changes nothing but that line: the line
// (index into the file's lines) and what it becomes.
using LineFault = std::pair<std::size_t, std::string>;

// The item-line faults of each kind, each on a random line of its kind. The
// first parameter (the one adjustable parameter every file has) is left
// whole, so that the file keeps an adjustable parameter.
std::vector<std::function<std::optional<LineFault>(Rng&)>> fault_kinds(const Generated& g) {
  const auto at = [](const std::vector<std::size_t>& where, std::size_t skip, Rng& rng) -> std::optional<std::size_t> {
    if (where.size() <= skip) return std::nullopt;
    return where[static_cast<std::size_t>(pick(rng, static_cast<int>(skip), static_cast<int>(where.size()) - 1))];
  };
  const auto entry = [&g, at](const std::vector<std::size_t>& where, std::size_t skip, std::size_t k,
                              std::string value) {
    return [&g, at, &where, skip, k, value](Rng& rng) -> std::optional<LineFault> {
      const auto i = at(where, skip, rng);
      if (!i) return std::nullopt;
      return LineFault{*i, with_entry(g.lines[*i], k, value)};
    };
  };
  const auto cut = [&g, at](const std::vector<std::size_t>& where, std::size_t skip, std::size_t k) {
    return [&g, at, &where, skip, k](Rng& rng) -> std::optional<LineFault> {
      const auto i = at(where, skip, rng);
      if (!i) return std::nullopt;
      return LineFault{*i, without_entries_from(g.lines[*i], k)};
    };
  };
  return {
      entry(g.parameter_lines, 1, 1, "linear"),       entry(g.parameter_lines, 1, 2, "absolute(11)"),
      entry(g.parameter_lines, 1, 3, "1.5.5"),        entry(g.parameter_lines, 1, 4, "1e6"),
      entry(g.parameter_lines, 1, 6, "nogroup"),      entry(g.parameter_lines, 1, 7, "0"),
      entry(g.parameter_lines, 1, 9, "7"),            cut(g.parameter_lines, 1, 5),
      entry(g.tied_lines, 0, 1, "p99999"),            entry(g.observation_lines, 0, 1, "x"),
      entry(g.observation_lines, 0, 3, "nogroup"),    cut(g.observation_lines, 0, 3),
      entry(g.prior_lines, 0, 3, "p99999"),           entry(g.prior_lines, 0, 1, "x"),
      entry(g.prior_lines, 0, 10, "nogroup"),
  };
}

bool same_fault(const FailureMessage& a, const FailureMessage& b) {
  return a.message == b.message && a.line == b.line && a.file == b.file && a.code == b.code;
}

// Every fault listed carries the code whose template its message fills.
void expect_codes(const Outcome& o) {
  for (const FailureMessage& f : o.faults)
    EXPECT_TRUE(message_fits_code(f.code, f.message)) << "code \"" << f.code << "\" for: " << f.message;
}

TEST(AllFaults, ListsEachPlacedFaultAsTheRunOfItAloneReportsIt) {
  ScratchFolder folder("vcost_all_faults");
  ASSERT_FALSE(folder.path().empty());
  Rng rng(20261216);
  int files = 0;
  int several = 0;
  for (int attempt = 0; attempt < 400 && files < 60; ++attempt) {
    const Generated g = generate(rng);
    const std::string clean = text_of(g.lines);
    const Outcome base = run_on(folder, clean, false);
    if (base.kind != OutcomeKind::report && base.kind != OutcomeKind::not_costed) continue;
    ++files;

    // k faults on distinct lines.
    const auto kinds = fault_kinds(g);
    std::vector<LineFault> placed;
    const int k = pick(rng, 1, 8);
    for (int tries = 0; tries < 50 && static_cast<int>(placed.size()) < k; ++tries) {
      const auto f = kinds[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(kinds.size()) - 1))](rng);
      if (!f) continue;
      if (std::any_of(placed.begin(), placed.end(), [&](const LineFault& p) { return p.first == f->first; })) continue;
      placed.push_back(*f);
    }
    std::sort(placed.begin(), placed.end());

    // A change that is no fault where it lands (swapped bounds of a fixed
    // parameter) is left out.
    std::vector<FailureMessage> alone;
    std::vector<std::string> all_lines = g.lines;
    for (const auto& [i, line] : placed) {
      std::vector<std::string> one = g.lines;
      one[i] = line;
      const Outcome o = run_on(folder, text_of(one), false);
      if (o.kind != OutcomeKind::control_file_error) continue;
      all_lines[i] = line;
      alone.push_back(o.faults.front());
    }
    if (alone.empty()) continue;
    const std::string text = text_of(all_lines);
    const Outcome listed = run_on(folder, text, true);
    expect_codes(listed);
    std::string both;
    for (const FailureMessage& f : alone) both += "alone:  " + f.message + "\n";
    for (const FailureMessage& f : listed.faults) both += "listed: " + f.message + "\n";
    ASSERT_EQ(listed.faults.size(), alone.size()) << both;
    for (std::size_t j = 0; j < alone.size(); ++j)
      EXPECT_TRUE(same_fault(listed.faults[j], alone[j]))
          << "fault " << j << ": listed \"" << listed.faults[j].message << "\", alone \"" << alone[j].message << "\"";
    EXPECT_FALSE(listed.faults_truncated);
    // The default run of the same file reports the first of them.
    EXPECT_TRUE(same_fault(run_on(folder, text, false).faults.front(), alone.front()));
    if (alone.size() > 1) ++several;
  }
  EXPECT_GE(files, 40);
  EXPECT_GE(several, 20);
}

TEST(AllFaults, StopsAtTheThousandthFault) {
  ScratchFolder folder("vcost_all_faults");
  ASSERT_FALSE(folder.path().empty());
  struct Case {
    const char* name;
    int faulty;       // observation lines with an unknown group, of 1200
    std::size_t listed;
    bool truncated;
  };
  for (const Case& c : {Case{"a thousand faults: all of them", 1000, 1000, false},
                        Case{"one more: the list says it stopped", 1001, 1000, true},
                        Case{"every line faulty", 1200, 1000, true}}) {
    std::string text =
        "vcf\n* control data\nnorestart estimation\n1 1200 1 0 1\n1 1 single point 1 0 0\n10.0 -3.0 0.3 0.03 10\n"
        "10.0 10.0 0.001\n0.1\n30 0.005 4 4 0.005 4\n1 1 1\n* parameter groups\ng relative 0.01 0.0 switch 2.0 "
        "parabolic\n* parameter data\np1 log factor 1.0 0.01 100.0 g 1.0 0.0\n* observation groups\nheads\n"
        "* observation data\n";
    for (int i = 1; i <= 1200; ++i)
      text += "o" + std::to_string(i) + " 1.0 1.0 " + (i <= c.faulty ? "head" : "heads") + "\n";
    text += "* model command line\nmodel\n* model input/output\nm.tpl m.in\nm.ins m.out\n";
    const Outcome o = run_on(folder, text, true);
    EXPECT_EQ(o.faults.size(), c.listed) << c.name;
    EXPECT_TRUE(std::all_of(o.faults.begin(), o.faults.end(),
                            [](const FailureMessage& f) { return f.code == finding::kUnknownObservationGroup.code; }))
        << c.name;
    EXPECT_EQ(o.faults_truncated, c.truncated) << c.name;
    ASSERT_FALSE(o.faults.empty()) << c.name;
    EXPECT_EQ(o.faults.back().line, 17 + static_cast<long long>(c.listed)) << c.name;
  }
}

}  // namespace
}  // namespace vcost
