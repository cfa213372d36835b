// The tables of the format's words held against the reader itself: each
// option word is taken out of its control data line without a fault, each
// keyword variable is known by its name on its line, each section header
// is recognised, and a word one edit away from the one allowed at its entry
// of a control data line is mended to it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/format_words.h"
#include "run/outcome.h"
#include "text/strings.h"

namespace vcost {
namespace {

// A valid control file; its control data lines are lines 3 to 10.
const std::vector<std::string> kLines = {
    "vcf",
    "* control data",
    "norestart estimation",
    "2 2 1 0 1",
    "1 1 single point 1 0 0",
    "10.0 -3.0 0.3 0.03 10",
    "10.0 10.0 0.001",
    "0.1",
    "30 0.005 4 4 0.005 4",
    "1 1 1",
    "* parameter groups",
    "g relative 0.01 0.0 switch 2.0 parabolic",
    "* parameter data",
    "p1 log factor 1.0 0.01 100.0 g 1.0 0.0",
    "p2 log factor 1.0 0.01 100.0 g 1.0 0.0",
    "* observation groups",
    "heads",
    "* observation data",
    "o1 1.0 1.0 heads",
    "o2 1.0 1.0 heads",
    "* model command line",
    "model.sh",
    "* model input/output",
    "t.tpl m.in",
    "i.ins m.out",
};

// The file with `text` appended to control data line `control_line`, or
// with that line's text in place of `replaced`.
std::string with_line(int control_line, std::string_view text, bool replace = false) {
  std::string out;
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    if (static_cast<int>(i) == control_line + 1) {
      out += replace ? std::string(text) : kLines[i] + " " + std::string(text);
    } else {
      out += kLines[i];
    }
    out += "\n";
  }
  return out;
}

Outcome run_on(const std::string& text) {
  FileAccess files;
  files.held_text = [&text](const std::string& path) -> std::optional<std::string_view> {
    if (path == "case.vrn") return std::string_view(text);
    return std::nullopt;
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

TEST(FormatWords, TheFileWithoutAWordIsClean) {
  const Outcome o = run_on(with_line(1, "norestart estimation", true));
  EXPECT_EQ(o.kind, OutcomeKind::report);
  EXPECT_TRUE(o.faults.empty());
}

TEST(FormatWords, EachOptionWordIsTakenOutOfItsLine) {
  int words = 0;
  for (int line = 1; line <= 8; ++line) {
    for (const std::string_view word : control_line_option_words(line)) {
      ++words;
      // ORR_NOT_FIRST goes with OBSREREF; NOOBSREREF with neither.
      const std::string text = word == "orr_not_first" ? "obsreref orr_not_first" : std::string(word);
      const Outcome o = run_on(with_line(line, text));
      EXPECT_TRUE(o.faults.empty()) << "line " << line << " " << word << ": " << o.faults.front().message;
    }
  }
  EXPECT_GT(words, 0);
}

TEST(FormatWords, EachKeywordVariableIsKnownByItsName) {
  for (int line = 1; line <= 8; ++line) {
    // A name the reader does not know is one more entry of the line, at fault.
    const Outcome unknown = run_on(with_line(line, "qqqqqq=#x"));
    for (const std::string_view keyword : control_line_keywords(line)) {
      // A known name with a value that cannot be read is a fault of its own.
      const Outcome o = run_on(with_line(line, std::string(keyword) + "=#x"));
      ASSERT_FALSE(o.faults.empty()) << keyword;
      ASSERT_FALSE(unknown.faults.empty()) << line;
      EXPECT_NE(o.faults.front().message, unknown.faults.front().message) << "line " << line << " " << keyword;
    }
  }
}

TEST(FormatWords, EachSectionHeaderIsRecognised) {
  const std::map<std::string_view, FileSection> known = {
      {"* control data", FileSection::control_data},
      {"* parameter groups", FileSection::parameter_groups},
      {"* parameter data", FileSection::parameter_data},
      {"* observation groups", FileSection::observation_groups},
      {"* observation data", FileSection::observation_data},
      {"* model command line", FileSection::model_command_line},
      {"* model input/output", FileSection::model_input_output},
      {"* model input", FileSection::model_input},
      {"* model output", FileSection::model_output},
      {"* prior information", FileSection::prior_information},
  };
  for (const std::string_view h : section_headers()) {
    const auto it = known.find(h);
    EXPECT_EQ(header_section(h), it == known.end() ? FileSection::other : it->second) << h;
  }
  EXPECT_EQ(header_section("norestart estimation"), FileSection::none);
}

// The words of control data lines 1 and 3 that one edit mends.
TEST(FormatWords, AControlDataWordOneEditAwayIsMended) {
  const struct Case {
    int line;
    std::string_view text;
    std::string_view title;
  } cases[] = {
      {1, "norestrat estimation", "Change \"norestrat\" to \"norestart\""},
      {1, "norestart estimaton", "Change \"estimaton\" to \"estimation\""},
      {3, "1 1 singel point 1 0 0", "Change \"singel\" to \"single\""},
      {3, "1 1 single poitn 1 0 0", "Change \"poitn\" to \"point\""},
  };
  for (const Case& c : cases) {
    const Outcome o = run_on(with_line(c.line, c.text, true));
    ASSERT_EQ(o.faults.size(), 1u) << c.text;
    ASSERT_EQ(o.faults.front().fixes.size(), 1u) << c.text;
    EXPECT_EQ(o.faults.front().fixes.front().title, c.title);
  }
}

}  // namespace
}  // namespace vcost
