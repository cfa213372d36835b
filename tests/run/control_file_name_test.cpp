/*
 * Checks that the control file extension is recognised in any letter case, stripped to give the
 * case name, and put back in lower case to give the file name.
 */
#include "run/control_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vcost {
namespace {

TEST(ControlFileExtension, AnyLetterCaseAtTheVeryEnd) {
  for (const char* name : {"case.vrn", "CASE.VRN", "a.Vrn", ".vrn", "a b.vRN"}) {
    EXPECT_TRUE(has_control_file_extension(name)) << name;
  }
  for (const char* name : {"case.vrnx", "vrn", "case.vr", "case.vrn ", "case_vrn", ""}) {
    EXPECT_FALSE(has_control_file_extension(name)) << name;
  }
}

TEST(ControlFileCaseName, TheNameWithoutItsExtension) {
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"case.vrn", "case"},   {"CASE.VRN", "CASE"},         {"a b.vRN", "a b"},      {"dir/case.vrn", "dir/case"},
      {".vrn", ""},           {"case.vrn.vrn", "case.vrn"}, {"obs.csv", std::nullopt}, {"case.vrn ", std::nullopt},
      {"vrn", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(case_name_of_control_file(name), want) << name;
}

TEST(ControlFileName, TypedExtensionReplacedOnce) {
  EXPECT_EQ(control_file_name("case"), "case.vrn");
  EXPECT_EQ(control_file_name("case.VRN"), "case.vrn");
  // Trailing blanks go before the extension is looked for, whereas the two functions above take
  // "case.vrn " as having none.
  EXPECT_EQ(control_file_name("case.vrn  "), "case.vrn");
  EXPECT_EQ(control_file_name("case.vrn.vrn"), "case.vrn.vrn");
  EXPECT_EQ(control_file_name("vrn"), "vrn.vrn");
  EXPECT_EQ(control_file_name(".vrn"), ".vrn");
  // Names are cut at 200 characters: 197 letters and ".vrn" make 201, so the last "n" is lost.
  EXPECT_EQ(control_file_name(std::string(197, 'a')), std::string(197, 'a') + ".vr");
  EXPECT_EQ(control_file_name(std::string(250, 'a')), std::string(200, 'a'));
}

}  // namespace
}  // namespace vcost
