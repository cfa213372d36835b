// Paths in both the POSIX and the Windows spelling, whatever the system the
// tests run on: a path's folder and file name, and a name taken from a folder.
#include "text/path_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vcost {
namespace {

constexpr PathStyle kPosix = PathStyle::posix;
constexpr PathStyle kWindows = PathStyle::windows;

// Suffix for failure messages, because the same text can be cut differently under the two styles;
// any value other than kPosix reads as Windows.
const char* style_name(PathStyle style) { return style == kPosix ? " (POSIX)" : " (Windows)"; }

// The cut falls just after the last separator, so the folder keeps that separator and folder plus
// name give back the path in each row. Windows accepts both slashes, even mixed:
// "c:/Users/ann\case.vrn" is cut after the backslash. The drive colon is no separator, so
// "c:case.vrn" has an empty folder.
TEST(PathNames, FolderAndFileName) {
  const struct {
    std::string_view path;
    PathStyle style;
    std::string_view folder, name;
  } cases[] = {
      {"/home/ann/case.vrn", kPosix, "/home/ann/", "case.vrn"},
      {"/case.vrn", kPosix, "/", "case.vrn"},
      {"case.vrn", kPosix, "", "case.vrn"},
      {"/home/ann/", kPosix, "/home/ann/", ""},
      {"/home/ann\\case.vrn", kPosix, "/home/", "ann\\case.vrn"},  // a backslash is part of a POSIX name
      {"c:\\Users\\ann\\case.vrn", kWindows, "c:\\Users\\ann\\", "case.vrn"},
      {"c:/Users/ann\\case.vrn", kWindows, "c:/Users/ann\\", "case.vrn"},
      {"//server/share/case.vrn", kWindows, "//server/share/", "case.vrn"},
      {"c:case.vrn", kWindows, "", "c:case.vrn"},
      {"", kWindows, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folder_part(c.path, c.style), c.folder) << c.path << style_name(c.style);
    EXPECT_EQ(file_name_part(c.path, c.style), c.name) << c.path << style_name(c.style);
  }
}

// POSIX asks only for a leading slash. Windows takes a leading slash or backslash, or a letter and
// a colon, even with no separator after them as in "c:obs.csv". A digit before the colon does not
// count, and "c" alone is too short to name a drive.
TEST(PathNames, AbsoluteNames) {
  const struct {
    std::string_view name;
    bool posix, windows;
  } cases[] = {
      {"/data/obs.csv", true, true},     {"\\data\\obs.csv", false, true}, {"\\\\server\\obs.csv", false, true},
      {"c:obs.csv", false, true},        {"D:\\obs.csv", false, true},     {"obs.csv", false, false},
      {"data/obs.csv", false, false},    {"..\\obs.csv", false, false},    {"1:obs.csv", false, false},
      {":obs.csv", false, false},        {"c", false, false},              {"", false, false},
  };
  for (const auto& c : cases) {
    // The messages carry only the name; the expression GoogleTest prints tells which style failed.
    EXPECT_EQ(is_absolute_path(c.name, kPosix), c.posix) << c.name;
    EXPECT_EQ(is_absolute_path(c.name, kWindows), c.windows) << c.name;
  }
}

// A name that is absolute in the given style replaces the folder; any other is appended as it
// stands, so ".." is not resolved. A missing separator is added as "/", for Windows too:
// "c:\Users\ann" gives "c:\Users\ann/obs.csv". An empty folder adds none, or "obs.csv" would turn
// into a name at the root.
TEST(PathNames, NameTakenFromAFolder) {
  const struct {
    std::string_view folder, name;
    PathStyle style;
    std::string_view path;
  } cases[] = {
      {"/home/ann/", "obs.csv", kPosix, "/home/ann/obs.csv"},
      {"/home/ann/", "data/obs.csv", kPosix, "/home/ann/data/obs.csv"},
      {"/home/ann/", "/data/obs.csv", kPosix, "/data/obs.csv"},
      {"/home/ann/", "a\\b.csv", kPosix, "/home/ann/a\\b.csv"},
      {"/home/ann/", "\\data\\obs.csv", kPosix, "/home/ann/\\data\\obs.csv"},
      {"/home/ann/", "c:obs.csv", kPosix, "/home/ann/c:obs.csv"},
      {"/home/ann", "obs.csv", kPosix, "/home/ann/obs.csv"},  // the separator the folder lacks
      {"/home/ann\\", "obs.csv", kPosix, "/home/ann\\/obs.csv"},
      {"", "obs.csv", kPosix, "obs.csv"},
      {"", "", kPosix, ""},
      {"c:/Users/ann/", "obs.csv", kWindows, "c:/Users/ann/obs.csv"},
      {"c:\\Users\\ann\\", "..\\obs.csv", kWindows, "c:\\Users\\ann\\..\\obs.csv"},
      {"c:\\Users\\ann", "obs.csv", kWindows, "c:\\Users\\ann/obs.csv"},
      {"c:/Users/ann/", "d:\\obs.csv", kWindows, "d:\\obs.csv"},
      {"c:/Users/ann/", "d:obs.csv", kWindows, "d:obs.csv"},
      {"c:/Users/ann/", "\\obs.csv", kWindows, "\\obs.csv"},
      {"c:/Users/ann/", "\\\\server\\obs.csv", kWindows, "\\\\server\\obs.csv"},
      {"//server/share/", "obs.csv", kWindows, "//server/share/obs.csv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(join_path(c.folder, c.name, c.style), c.path) << c.folder << " + " << c.name << style_name(c.style);
  }
}

TEST(PathNames, NameBesideAFile) {
  // The folder of one file and a name written in it: where that name lies.
  const struct {
    std::string_view file, name;
    PathStyle style;
    std::string_view path;
  } cases[] = {
      {"/home/ann/case.vrn", "obs.csv", kPosix, "/home/ann/obs.csv"},
      {"/home/ann/case.vrn", "/data/obs.csv", kPosix, "/data/obs.csv"},
      {"c:\\Users\\ann\\case.vrn", "obs.csv", kWindows, "c:\\Users\\ann\\obs.csv"},
      {"c:/Users/ann/case.vrn", "d:\\obs.csv", kWindows, "d:\\obs.csv"},
      {"case.vrn", "obs.csv", kPosix, "obs.csv"},
  };
  for (const auto& c : cases) {
    // Passing the folder straight on relies on folder_part keeping the separator.
    // "c:\Users\ann\case.vrn" yields "c:\Users\ann\", and the joined name keeps its backslash;
    // without it join_path would put in a "/".
    EXPECT_EQ(join_path(folder_part(c.file, c.style), c.name, c.style), c.path) << c.file << " + " << c.name;
  }
}

}  // namespace
}  // namespace vcost
