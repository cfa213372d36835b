// The language server's reading of a control file: the editor's text, not
// the file on disk; the files it names from the document's folder, from the
// editor's text where they are open; every fault, placed in the file it lies in.
#include "lsp/document_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "lsp/uri.h"
#include "scratch_folder.h"

namespace vcost::lsp {
namespace {

std::string example(const std::string& name) {
  std::ifstream in(std::string(VCOST_TEST_DATA_DIR) + "/../examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Analysed {
  DocumentAnalysis result;
  std::string control;  // the control file's path
  std::string folder;
};

// Reads `control` as the document case.vrn of a scratch folder that holds
// `on_disk` files; `open` are the other documents open in the editor.
Analysed analyse(const std::string& control, const std::map<std::string, std::string>& on_disk,
                 const std::map<std::string, std::string>& open, const LspSettings& settings = {}) {
  static testing_support::ScratchFolder folder("vcost_lsp_reading");
  for (const auto& [name, text] : on_disk) folder.write(name, text);
  Analysed a;
  a.folder = folder.path().generic_string() + "/";
  a.control = a.folder + "case.vrn";
  OpenTexts texts;
  texts[path_key(a.control)] = control;
  for (const auto& [name, text] : open) texts[path_key(a.folder + name)] = text;
  a.result = analyse_control_file(DocumentInput{a.control, control, &texts, settings});
  return a;
}

TEST(DocumentAnalysis, ReadsTheEditorsTextNotTheFileOnDisk) {
  const std::string good = example("estimation.vrn");
  const std::string bad = replaced(good, "h07   41.160   1.0   heads", "h07   41.160   1.0   head");
  const Analysed a = analyse(bad, {{"case.vrn", good}}, {});
  ASSERT_EQ(a.result.faults.size(), 1u);
  EXPECT_EQ(a.result.faults[0].message, "Unknown observation group \"head\" at line 42 of file case.vrn.");
  EXPECT_EQ(a.result.faults[0].line, 42);
  EXPECT_EQ(a.result.faults[0].path, "") << "a fault of the control file stands in it";
  EXPECT_EQ(a.result.hover_markdown, "**vcost_mx**: 1 fault.");

  LspSettings costed;
  costed.runtime = 10;
  costed.agents = 8;
  costed.rate = 0.5;
  const Analysed clean = analyse(good, {{"case.vrn", bad}}, {}, costed);
  EXPECT_TRUE(clean.result.faults.empty());
  EXPECT_NE(clean.result.hover_markdown.find("10 before the switch to higher order derivatives, 18 after it"),
            std::string::npos)
      << clean.result.hover_markdown;
  EXPECT_NE(clean.result.hover_markdown.find("$1350.00"), std::string::npos) << clean.result.hover_markdown;
  EXPECT_TRUE(clean.result.files_read.empty()) << "a control file that names no file to read";
  const Analysed uncosted = analyse(good, {}, {});
  EXPECT_EQ(uncosted.result.hover_markdown.find('$'), std::string::npos) << "no costs without the settings";
}

TEST(DocumentAnalysis, FaultsOfANamedFileStandInThatFileFromItsOpenText) {
  const std::string control = replaced(example("external.vrn"), "k2  log   factor", "k2  log   factr");
  const std::string obs = example("external_obs.csv");
  const std::string bad_obs = replaced(obs, "h4  45.599  2.0  heads  0.5", "h4  45.599  2.0  heds  0.5");
  struct Case {
    const char* name;
    std::map<std::string, std::string> on_disk, open;
    std::size_t faults;
  };
  const Case cases[] = {
      {"the file on disk", {{"external_obs.csv", bad_obs}}, {}, 2},
      {"its open text before the file on disk", {{"external_obs.csv", obs}}, {{"external_obs.csv", bad_obs}}, 2},
      {"mended in the editor, unsaved", {{"external_obs.csv", bad_obs}}, {{"external_obs.csv", obs}}, 1},
  };
  for (const Case& c : cases) {
    const Analysed a = analyse(control, c.on_disk, c.open);
    // The file it read, for the server to read the control file again when it changes.
    ASSERT_EQ(a.result.files_read.size(), 1u) << c.name;
    EXPECT_EQ(path_key(a.result.files_read[0]), path_key(a.folder + "external_obs.csv")) << c.name;
    ASSERT_EQ(a.result.faults.size(), c.faults) << c.name;
    EXPECT_EQ(a.result.faults[0].message, "Illegal entry on line 19 of file case.vrn. Check with VORNCHEK.") << c.name;
    EXPECT_EQ(a.result.faults[0].path, "") << c.name;
    if (c.faults < 2) continue;
    EXPECT_EQ(a.result.faults[1].message, "Unknown observation group \"heds\" at line 5 of file external_obs.csv.")
        << c.name;
    EXPECT_EQ(a.result.faults[1].line, 5) << c.name;
    EXPECT_EQ(path_key(a.result.faults[1].path), path_key(a.folder + "external_obs.csv")) << c.name;
  }
}

TEST(DocumentAnalysis, FindingsKeepTheirCodesColumnsAndFixesAndWarningsAreLookedFor) {
  // NPARGP one too small: the third group's parameters fail, and the count is warned of.
  const Analysed a = analyse(replaced(example("estimation.vrn"), "\n14 24 3 0 2\n", "\n14 24 2 0 2\n"), {}, {});
  ASSERT_EQ(a.result.faults.size(), 3u);
  EXPECT_EQ(a.result.faults[0].code, "PD06");
  EXPECT_EQ(a.result.faults[0].columns, (Columns{43, 45}));
  EXPECT_TRUE(a.result.faults[0].fixes.empty());
  ASSERT_EQ(a.result.warnings.size(), 1u);
  const DocumentFault& w = a.result.warnings[0];
  EXPECT_EQ(w.message, "NPARGP is 2 on line 4; the parameter groups section holds 3 lines.");
  EXPECT_EQ(w.code, "WC01");
  EXPECT_EQ(w.line, 4);
  EXPECT_EQ(w.path, "");
  EXPECT_EQ(w.columns, (Columns{7, 7}));
  ASSERT_EQ(w.fixes.size(), 1u);
  EXPECT_EQ(w.fixes[0].title, "Set NPARGP to 3");
  EXPECT_TRUE(w.fixes[0].preferred);
  ASSERT_EQ(w.fixes[0].edits.size(), 1u);
  const DocumentEdit& edit = w.fixes[0].edits[0];
  EXPECT_EQ(edit.path, "") << "an edit of the control file names none, as its finding";
  EXPECT_EQ(edit.line, 4);
  EXPECT_EQ(edit.first_column, 7);
  EXPECT_EQ(edit.last_column, 7);
  EXPECT_EQ(edit.text, "3");
  // The place the count is held against: the section's header line.
  ASSERT_EQ(w.related.size(), 1u);
  EXPECT_EQ(w.related[0].path, "");
  EXPECT_EQ(w.related[0].line, 11);
  EXPECT_EQ(w.related[0].columns, std::nullopt);
  EXPECT_EQ(w.related[0].message, "The parameter groups section holds 3 lines.");

  // A count held against a named file: related to the header of the section naming it.
  const Analysed counted = analyse(replaced(example("external.vrn"), "\n6 10 1 0 2\n", "\n6 9 1 0 2\n"),
                                   {{"external_obs.csv", example("external_obs.csv")}}, {});
  ASSERT_EQ(counted.result.warnings.size(), 1u);
  ASSERT_EQ(counted.result.warnings[0].related.size(), 1u);
  EXPECT_EQ(counted.result.warnings[0].related[0].line, 27);
  EXPECT_EQ(counted.result.warnings[0].related[0].message,
            "The observation data file external_obs.csv holds 10 observation lines.");

  // A fault of a named file keeps its columns in that file's line.
  const std::string obs = replaced(example("external_obs.csv"), "h4  45.599  2.0  heads  0.5", "h4  45.599  2.0  heds  0.5");
  const Analysed b = analyse(example("external.vrn"), {{"external_obs.csv", obs}}, {});
  ASSERT_EQ(b.result.faults.size(), 1u);
  EXPECT_EQ(b.result.faults[0].code, "FR13");
  EXPECT_EQ(b.result.faults[0].columns, (Columns{18, 21}));
  EXPECT_EQ(path_key(b.result.faults[0].path), path_key(b.folder + "external_obs.csv"));
}

}  // namespace
}  // namespace vcost::lsp
