// The census: counts that the sections do not bear out, names given twice,
// the counts fix and the fixes of names one edit away, on whole runs of
// small control files held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "output/text_output.h"
#include "reader/census.h"
#include "run/outcome.h"

namespace vcost {
namespace {

// What the sections of the generated file hold, or what its control data
// section declares.
struct Counts {
  int npar = 3;
  int nobs = 3;
  int npargp = 2;
  int nprior = 1;
  int nobsgp = 1;
  int ntplfle = 1;
  int ninsfle = 1;
  int numcom = 1;
};

// A control file in estimation mode whose sections hold `holds` items and
// whose control data section declares `declares`. The model input and
// output sections stand apart. With `external`, the observations stand in
// obs.dat.
std::string control_file(const Counts& holds, const Counts& declares, bool external = false) {
  std::ostringstream s;
  s << "vcf\n* control data\nnorestart estimation\n"
    << declares.npar << " " << declares.nobs << " " << declares.npargp << " " << declares.nprior << " "
    << declares.nobsgp << "\n"
    << declares.ntplfle << " " << declares.ninsfle << " single point " << declares.numcom << " 0 0\n"
    << "10.0 -3.0 0.3 0.03 10\n10.0 10.0 0.001\n0.1\n30 0.005 4 4 0.005 4\n1 1 1\n";
  s << "* parameter groups\n";
  for (int i = 1; i <= holds.npargp; ++i) s << "g" << i << " relative 0.01 0.0 switch 2.0 parabolic\n";
  s << "* parameter data\n";
  for (int i = 1; i <= holds.npar; ++i) s << "p" << i << " log factor 1.0 0.01 100.0 g1 1.0 0.0\n";
  s << "* observation groups\n";
  for (int i = 1; i <= holds.nobsgp; ++i) s << "obsgp" << i << "\n";
  if (external) {
    s << "* observation data external\nobs.dat\n";
  } else {
    s << "* observation data\n";
    for (int i = 1; i <= holds.nobs; ++i) s << "o" << i << " 1.0 1.0 obsgp1\n";
  }
  s << "* model command line\n";
  for (int i = 1; i <= holds.numcom; ++i) s << "model" << i << ".sh\n";
  s << "* model input\n";
  for (int i = 1; i <= holds.ntplfle; ++i) s << "t" << i << ".tpl m" << i << ".in\n";
  s << "* model output\n";
  for (int i = 1; i <= holds.ninsfle; ++i) s << "i" << i << ".ins m" << i << ".out\n";
  s << "* prior information\n";
  for (int i = 1; i <= holds.nprior; ++i) s << "pi" << i << " 1.0 * log(p1) = 0.0 1.0 obsgp1\n";
  return s.str();
}

std::string observation_file(int nobs) {
  std::ostringstream s;
  s << "obsnme obsval weight obgnme standard_deviation\n";
  for (int i = 1; i <= nobs; ++i) s << "o" << i << " 1.0 1.0 obsgp1 0.5\n";
  return s.str();
}

// The run of "case 10 8 0.5" with --all-faults on the texts held under
// their names (case.vrn and any file it names).
Outcome run_on(const std::map<std::string, std::string>& texts) {
  FileAccess files;
  files.held_text = [&texts](const std::string& path) -> std::optional<std::string_view> {
    const auto it = texts.find(path);
    if (it == texts.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  RunRequest request;
  request.options.all_faults = true;
  request.casename = "case";
  request.ctlfile = "case.vrn";
  request.inputs = CostInputs{10.0, 8, 0.5, kNoItnOverride};
  request.files = &files;
  request.warnings = true;
  return compute_outcome(request);
}

std::string text_of(const Outcome& o) {
  std::ostringstream out;
  write_text(o, out);
  return out.str();
}

// `text` with the edits applied (each names a line of it; edits of one line
// do not overlap). The generated files are ASCII: a column is a byte.
std::string apply_edits(const std::string& text, std::vector<TextEdit> edits) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
    return a.line != b.line ? a.line < b.line : a.first_column > b.first_column;
  });
  for (const TextEdit& e : edits) {
    std::string& l = lines.at(static_cast<std::size_t>(e.line - 1));
    l.replace(static_cast<std::size_t>(e.first_column - 1), static_cast<std::size_t>(e.last_column - e.first_column + 1),
              e.text);
  }
  std::string out;
  for (const std::string& l : lines) out.append(l).append("\n");
  return out;
}

// The columns of entry j (1-based) of a blank-separated line.
Columns entry_columns(const std::string& line, int j) {
  int first = 0;
  int k = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool blank = i == line.size() || line[i] == ' ';
    if (!blank && (i == 0 || line[i - 1] == ' ')) {
      first = static_cast<int>(i) + 1;
      ++k;
    }
    if (blank && i > 0 && line[i - 1] != ' ' && k == j) return Columns{first, static_cast<int>(i)};
  }
  return {};
}

struct CountCase {
  const char* name;
  int Counts::*count;
  int line;   // the control file's line of the count
  int entry;  // its entry on that line
  const char* message_if_one_less;  // the warning where the count is one below what its section holds
};

// Each message is that of the count declared as the default while the
// section holds one more.
const CountCase kCountCases[] = {
    {"NPAR", &Counts::npar, 4, 1, "NPAR is 3 on line 4; the parameter data section holds 4 parameter lines."},
    {"NOBS", &Counts::nobs, 4, 2, "NOBS is 3 on line 4; the observation data section holds 4 lines."},
    {"NPARGP", &Counts::npargp, 4, 3, "NPARGP is 2 on line 4; the parameter groups section holds 3 lines."},
    {"NPRIOR", &Counts::nprior, 4, 4, "NPRIOR is 1 on line 4; the prior information section holds 2 equations."},
    {"NOBSGP", &Counts::nobsgp, 4, 5, "NOBSGP is 1 on line 4; the observation groups section holds 2 lines."},
    {"NTPLFLE", &Counts::ntplfle, 5, 1, "NTPLFLE is 1 on line 5; the model input section holds 2 lines."},
    {"NINSFLE", &Counts::ninsfle, 5, 2, "NINSFLE is 1 on line 5; the model output section holds 2 lines."},
    {"NUMCOM", &Counts::numcom, 5, 5, "NUMCOM is 1 on line 5; the model command line section holds 2 lines."},
};

TEST(Census, ARightFileHasNoWarnings) {
  const Outcome o = run_on({{"case.vrn", control_file({}, {})}});
  EXPECT_EQ(o.kind, OutcomeKind::report);
  EXPECT_TRUE(o.faults.empty());
  EXPECT_TRUE(o.warnings.empty());
}

// Each count one off either way: one warning, on the count's entry, with the
// fix that sets it; the warning changes neither the first fault nor the
// outcome of the run without it.
TEST(Census, EachCountOffByOneEitherWayIsAWarningOnItsEntry) {
  for (const CountCase& c : kCountCases) {
    for (const int off : {-1, 1}) {
      Counts holds;
      // Hold one more than the default where the count may not fall to 0.
      holds.*c.count += 1;
      Counts declares = holds;
      declares.*c.count += off;
      const std::string text = control_file(holds, declares);
      const Outcome o = run_on({{"case.vrn", text}});
      const std::string where = std::string(c.name) + (off < 0 ? " one less" : " one more");
      ASSERT_EQ(o.warnings.size(), 1u) << where << "\n" << text_of(o);
      const FailureMessage& w = o.warnings.front();
      EXPECT_EQ(w.code, "WC01") << where;
      EXPECT_EQ(w.line, c.line) << where;
      EXPECT_EQ(w.file, "case.vrn") << where;
      std::istringstream lines(text);
      std::string line;
      for (int n = 0; n < c.line; ++n) std::getline(lines, line);
      EXPECT_EQ(w.columns, entry_columns(line, c.entry)) << where;
      ASSERT_EQ(w.fixes.size(), 1u) << where;
      EXPECT_TRUE(w.fixes.front().preferred) << where;
      ASSERT_EQ(w.fixes.front().edits.size(), 1u) << where;
      EXPECT_EQ(w.fixes.front().edits.front().text, std::to_string(holds.*c.count)) << where;
    }
  }
}

TEST(Census, TheWarningSaysWhatTheSectionHolds) {
  for (const CountCase& c : kCountCases) {
    Counts holds;
    holds.*c.count += 1;
    const Outcome o = run_on({{"case.vrn", control_file(holds, {})}});
    ASSERT_EQ(o.warnings.size(), 1u) << c.name;
    EXPECT_EQ(o.warnings.front().message, c.message_if_one_less) << c.name;
  }
}

// Applying the counts fix to a file whose only fault is its counts gives a
// file that reads clean and is costed exactly as the file written with the
// right counts.
TEST(Census, TheCountsFixGivesTheRightFilesReport) {
  const std::string right = text_of(run_on({{"case.vrn", control_file({}, {})}}));
  for (const CountCase& c : kCountCases) {
    for (const int off : {-1, 1}) {
      Counts declares;
      declares.*c.count += off;
      if (declares.*c.count < (c.count == &Counts::nprior ? 0 : 1)) continue;  // a fault of the count itself
      const Outcome wrong = run_on({{"case.vrn", control_file({}, declares)}});
      ASSERT_FALSE(wrong.warnings.empty()) << c.name << off;
      ASSERT_FALSE(wrong.warnings.front().fixes.empty()) << c.name << off;
      const std::string mended = apply_edits(control_file({}, declares), wrong.warnings.front().fixes.front().edits);
      const Outcome o = run_on({{"case.vrn", mended}});
      EXPECT_TRUE(o.faults.empty()) << c.name << off << "\n" << mended;
      EXPECT_TRUE(o.warnings.empty()) << c.name << off;
      EXPECT_EQ(text_of(o), right) << c.name << off;
    }
  }
}

TEST(Census, SeveralWrongCountsShareOneFixThatSetsThemAll) {
  Counts declares;
  declares.npargp = 3;
  declares.nobs = 2;
  const std::string text = control_file({}, declares);
  const Outcome wrong = run_on({{"case.vrn", text}});
  ASSERT_EQ(wrong.warnings.size(), 2u);
  ASSERT_EQ(wrong.warnings[0].fixes.size(), 1u);
  EXPECT_EQ(wrong.warnings[0].fixes, wrong.warnings[1].fixes);
  EXPECT_EQ(wrong.warnings[0].fixes.front().title, "Set the counts to what the sections hold");
  const Outcome mended = run_on({{"case.vrn", apply_edits(text, wrong.warnings[0].fixes.front().edits)}});
  EXPECT_EQ(text_of(mended), text_of(run_on({{"case.vrn", control_file({}, {})}})));
}

TEST(Census, AnExternalObservationFileIsCounted) {
  for (const int nobs : {2, 4}) {
    Counts declares;
    declares.nobs = nobs;
    const Outcome o =
        run_on({{"case.vrn", control_file({}, declares, true)}, {"obs.dat", observation_file(3)}});
    ASSERT_EQ(o.warnings.size(), 1u) << nobs;
    EXPECT_EQ(o.warnings.front().message, "NOBS is " + std::to_string(nobs) +
                                              " on line 4; the observation data file obs.dat holds 3 observation lines.");
  }
  const Outcome right = run_on({{"case.vrn", control_file({}, {}, true)}, {"obs.dat", observation_file(3)}});
  EXPECT_TRUE(right.warnings.empty());
}

// A section that runs into another header than the one that must follow it,
// or to the end of the file, may have lost that header: nothing is counted.
TEST(Census, ASectionWithoutItsSuccessorsHeaderIsNotCounted) {
  std::string text = control_file({}, {});
  text = text.substr(0, text.find("* model input"));
  text += "t1.tpl m1.in\n";
  const Outcome o = run_on({{"case.vrn", text}});
  EXPECT_FALSE(o.faults.empty());
  EXPECT_TRUE(o.warnings.empty()) << o.warnings.front().message;
}

TEST(Census, ANameGivenTwiceIsAWarningAtBothPlaces) {
  struct Case {
    const char* name;
    std::string from, to;  // one line made another's twin
    const char* file;
    bool external;
    const char* code_first;
    const char* code_repeat;
    long long first_line, repeat_line;
  };
  const std::string text = control_file({}, {});
  const Case cases[] = {
      {"parameter", "p3 log", "P1 log", "case.vrn", false, "WD01", "WD02", 15, 17},
      {"observation", "o3 1.0", "O1 1.0", "case.vrn", false, "WD03", "WD04", 21, 23},
      {"observation in its file", "o3 1.0", "o1 1.0", "obs.dat", true, "WD03", "WD04", 2, 4},
  };
  for (const Case& c : cases) {
    std::string ctl = c.external ? control_file({}, {}, true) : text;
    std::string obs = observation_file(3);
    std::string& edited = c.external ? obs : ctl;
    edited.replace(edited.find(c.from), c.from.size(), c.to);
    const Outcome o = run_on({{"case.vrn", ctl}, {"obs.dat", obs}});
    ASSERT_EQ(o.warnings.size(), 2u) << c.name;
    EXPECT_EQ(o.warnings[0].code, c.code_first) << c.name;
    EXPECT_EQ(o.warnings[1].code, c.code_repeat) << c.name;
    EXPECT_EQ(o.warnings[0].line, c.first_line) << c.name;
    EXPECT_EQ(o.warnings[1].line, c.repeat_line) << c.name;
    EXPECT_EQ(o.warnings[0].file, c.file) << c.name;
    EXPECT_EQ(o.warnings[1].columns, (Columns{1, 2})) << c.name;
    EXPECT_EQ(o.kind, OutcomeKind::report) << c.name << ": a warning changes nothing of the run";
  }
  const Outcome o = run_on({{"case.vrn", [&] {
                               std::string t = text;
                               t.replace(t.find("p3 log"), 6, "p1 log");
                               return t;
                             }()}});
  ASSERT_EQ(o.warnings.size(), 2u);
  EXPECT_EQ(o.warnings[0].message, "Parameter name \"p1\" on line 15 of file case.vrn is given again on line 17.");
  EXPECT_EQ(o.warnings[1].message, "Parameter name \"p1\" on line 17 of file case.vrn was given before, on line 15.");
}

// A name of bytes that only continue a UTF-8 sequence starts no column of
// its own: its warnings lie on the whole line, as the reader's faults do.
TEST(Census, ANameWithoutACharacterOfItsOwnIsWarnedOnTheWholeLine) {
  std::string text = control_file({}, {});
  text.replace(text.find("p1 log"), 2, "\x9b");
  text.replace(text.find("p3 log"), 2, "\x9b");
  const Outcome o = run_on({{"case.vrn", text}});
  ASSERT_EQ(o.warnings.size(), 2u);
  EXPECT_EQ(o.warnings[0].code, "WD01");
  EXPECT_EQ(o.warnings[0].columns, std::nullopt);
  EXPECT_EQ(o.warnings[1].columns, std::nullopt);
}

TEST(Census, OneEditApart) {
  struct Case {
    const char* a;
    const char* b;
    bool near;
  };
  const Case cases[] = {
      {"log", "lg", true},         {"log", "lgo", true},   {"log", "logx", true}, {"log", "lag", true},
      {"log", "log", false},       {"log", "gol", false},  {"log", "l", false},   {"", "a", true},
      {"relative", "relatve", true}, {"factor", "facotr", true}, {"ab", "ba", true}, {"abc", "bca", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(one_edit_apart(c.a, c.b), c.near) << c.a << " " << c.b;
    EXPECT_EQ(one_edit_apart(c.b, c.a), c.near) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace vcost
