// The page of faults as the server links a finding's code to it: the line of
// the heading that is the code, in the copy found beside the program.
#include "lsp/fault_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lsp/uri.h"
#include "scratch_folder.h"

namespace vcost::lsp {
namespace {

const char* const kPage =
    "# Faults of a control file\r\n"
    "\r\n"
    "## Warnings: counts (WC)\r\n"
    "### WC01\r\n"
    "text naming ### WC02\n"
    "### WC02 and more\n"
    "#### WD01\n"
    "### WD01\n";

TEST(FaultPage, LinksACodeToTheLineOfItsHeading) {
  const FaultPage page("file:///opt/vcost/docs/faults.md", kPage);
  EXPECT_EQ(page.link("WC01"), "file:///opt/vcost/docs/faults.md#L4");
  EXPECT_EQ(page.link("WD01"), "file:///opt/vcost/docs/faults.md#L8") << "only a heading of three marks";
  EXPECT_EQ(page.link("WC02"), "") << "a heading that is more than the code is no entry";
  EXPECT_EQ(page.link(""), "");
  EXPECT_TRUE(FaultPage("file:///x.md", "# Faults\n## WC\n").empty());
}

TEST(FaultPage, TheProjectsPageHasAnEntryForACodeOfEveryGroup) {
  std::ifstream in(VCOST_FAULTS_DOC, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const FaultPage page("file:///faults.md", text);
  for (const char* code : {"FR01", "CD01", "PD01", "OB01", "EQ01", "WC01", "WD04"}) {
    const std::string link = page.link(code);
    ASSERT_FALSE(link.empty()) << code;
    const long long line = std::stoll(link.substr(link.find("#L") + 2));
    std::size_t start = 0;
    for (long long n = 1; n < line; ++n) start = text.find('\n', start) + 1;
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), std::string("### ") + code);
  }
}

TEST(FaultPage, FoundBesideTheProgramWhereEachPackageInstallsIt) {
  const struct {
    const char* program;  // within the scratch folder
    const char* page;     // where the page is written, or nullptr for none
  } cases[] = {
      {"vcost_mx.exe", "docs/faults.md"},                       // the Windows zip
      {"bin/vcost_mx", "docs/faults.md"},                       // the VS Code extension, a build folder
      {"usr/bin/vcost_mx", "usr/share/doc/vcost_mx/faults.md"}, // the Linux packages
      {"bin/vcost_mx", nullptr},
  };
  for (const auto& c : cases) {
    testing_support::ScratchFolder folder("vcost_fault_page");
    const std::filesystem::path program = folder.path() / c.program;
    std::filesystem::create_directories(program.parent_path());
    const std::string program_path = program.generic_string();
    if (c.page == nullptr) {
      EXPECT_FALSE(find_fault_page(program_path).has_value()) << c.program;
      continue;
    }
    std::filesystem::create_directories((folder.path() / c.page).parent_path());
    folder.write(c.page, kPage);
    const std::optional<FaultPage> page = find_fault_page(program_path);
    ASSERT_TRUE(page.has_value()) << c.program;
    EXPECT_EQ(page->link("WC01"), path_to_file_uri((folder.path() / c.page).generic_string()) + "#L4") << c.program;
  }
}

}  // namespace
}  // namespace vcost::lsp
