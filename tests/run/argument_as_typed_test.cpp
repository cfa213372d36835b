// An argument shows as the user typed it: in the JSON usage object's value,
// in the line on standard error, and as the case name. Inside quotes a blank
// is held as a byte of its own while the arguments are split; that byte is
// also the lead byte of letters in UTF-8 (U+04C0 to U+04FF), which must
// stand as given.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "run/command_line.h"

namespace vcost {
namespace {

struct Typed {
  const char* name;
  std::string runtime;      // the run time argument, not a number
  std::string json_value;   // usage.value as the object holds it, decoded
  std::string error_line;   // standard error
};

void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

class ArgumentAsTyped : public testing::TestWithParam<Typed> {};

TEST_P(ArgumentAsTyped, ShowsInTheObjectAndOnStandardError) {
  const Typed& t = GetParam();
  const std::vector<const char*> argv{"vcost_mx", "--json", "case", t.runtime.c_str(), "8", "0.5"};
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out, errors), 0);
  // The object is valid UTF-8 whatever the argument: it parses strictly.
  const nlohmann::json j = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out.str();
  EXPECT_EQ(j["usage"]["argument"], "runtime");
  EXPECT_EQ(j["usage"]["value"], t.json_value);
  EXPECT_EQ(errors.str(), "vcost_mx: run time \"" + t.error_line + "\" is not a number\n");
}

INSTANTIATE_TEST_SUITE_P(
    RunTime, ArgumentAsTyped,
    testing::Values(Typed{"Blank", "10 min", "10 min", "10 min"},
                    Typed{"BlanksAndCyrillic", "10  минут", "10  минут", "10  минут"},
                    // "ӧ" is D3 A7: its lead byte is the byte that holds a quoted blank.
                    Typed{"LetterLedByTheProtectedByte", "ӧ 1", "ӧ 1", "ӧ 1"},
                    Typed{"ProtectedByteAlone", "1\xD3", "1\xEF\xBF\xBD", "1\xD3"},
                    // Bytes that are not UTF-8 become U+FFFD in the object, one
                    // each; standard error gets them as given.
                    Typed{"ByteNotUtf8", "1\xFF" "0", "1\xEF\xBF\xBD" "0", "1\xFF" "0"},
                    Typed{"ControlCharacter", "1\x01", "1\x01", "1\\x01"}),
    [](const testing::TestParamInfo<Typed>& info) { return info.param.name; });

TEST(CaseNameAsTyped, KeepsLettersLedByTheProtectedByte) {
  for (const std::string name : {"дӧм", "мӧй case", "Ӂ"}) {
    const std::vector<const char*> argv{"vcost_mx", name.c_str(), "10", "8", "0.5"};
    CommandLine cmd;
    ASSERT_FALSE(read_command_line(static_cast<int>(argv.size()), argv.data(), cmd)) << name;
    EXPECT_EQ(cmd.casename, name);
  }
}

}  // namespace
}  // namespace vcost
