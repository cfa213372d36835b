// Where the reader looks for a file named in a control file: relative names
// under the folder it is given, and a name written as either system writes
// an absolute one taken as it stands, on every system alike.
#include "reader/frame/file_access.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "reader/frame/line_reader.h"

namespace vcost {
namespace {

TEST(FileAccess, ResolvesRelativeNamesUnderTheFolder) {
  const struct {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"/home/ann/", "obs.csv", "/home/ann/obs.csv"},
      {"/home/ann", "data/obs.csv", "/home/ann/data/obs.csv"},
      {"c:\\calib\\", "obs.csv", "c:\\calib\\obs.csv"},
      {"/home/ann\\", "obs.csv", "/home/ann\\obs.csv"},  // a backslash ends a folder too
      {"/home/ann/", "/data/obs.csv", "/data/obs.csv"},
      {"/home/ann/", "\\data\\obs.csv", "\\data\\obs.csv"},
      {"/home/ann/", "c:obs.csv", "c:obs.csv"},
      {"/home/ann/", "D:\\obs.csv", "D:\\obs.csv"},
      {"", "obs.csv", "obs.csv"},  // no folder: the working folder
  };
  for (const auto& c : cases) {
    FileAccess files;
    files.folder = c.folder;
    EXPECT_EQ(files.resolve(c.name), c.path) << c.folder << " + " << c.name;
  }
}

TEST(FileAccess, HeldTextsAreFoundByTheResolvedName) {
  FileAccess files;
  files.folder = "/no such folder/";
  files.held_text = [](const std::string& path) -> std::optional<std::string_view> {
    if (path == "/no such folder/obs.csv") return std::string_view("held\n");
    return std::nullopt;
  };
  LineReader in;
  ASSERT_TRUE(files.open(in, "obs.csv"));
  ASSERT_EQ(in.read_raw(), LineReader::Raw::line);
  EXPECT_EQ(in.current_line, "held");
  EXPECT_TRUE(files.exists("obs.csv"));
  EXPECT_FALSE(files.is_directory("obs.csv"));
  EXPECT_FALSE(files.exists("other.csv"));
  EXPECT_FALSE(files.open(in, "other.csv"));
}

}  // namespace
}  // namespace vcost
