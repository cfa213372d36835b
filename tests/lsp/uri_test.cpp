// File URIs and paths, in both the POSIX and the Windows spelling, whatever
// the system the tests run on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lsp/uri.h"

namespace vcost::lsp {
namespace {

constexpr PathStyle kPosix = PathStyle::posix;
constexpr PathStyle kWindows = PathStyle::windows;

// The rows check that a query and a fragment are cut off before escapes are decoded:
// "a.vrn?query=1#frag" gives "a.vrn", while "a%23b%3F.vrn" keeps its decoded "#" and "?" as part
// of the name. The c%3A rows stand under both styles, since Windows drops the slash before the
// drive letter and POSIX keeps it.
TEST(Uri, FileUriToPath) {
  const struct {
    const char* uri;
    PathStyle style;
    // std::nullopt where the URI gives no path in that style, which is not the same as an empty
    // path.
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/ann/calib/case.vrn", kPosix, "/home/ann/calib/case.vrn"},
      {"file:///home/ann/a%20b/Jos%C3%A9.vrn", kPosix, "/home/ann/a b/Jos\xc3\xa9.vrn"},
      {"FILE:///tmp/x.vrn", kPosix, "/tmp/x.vrn"},
      {"file://localhost/tmp/x.vrn", kPosix, "/tmp/x.vrn"},
      {"file:/tmp/x.vrn", kPosix, "/tmp/x.vrn"},
      {"file:///tmp/a.vrn?query=1#frag", kPosix, "/tmp/a.vrn"},
      {"file:///tmp/a%23b%3F.vrn", kPosix, "/tmp/a#b?.vrn"},
      {"file:///tmp/%FF%fe.vrn", kPosix, "/tmp/\xff\xfe.vrn"},  // not UTF-8: kept byte for byte
      {"file:///tmp/100%.vrn", kPosix, "/tmp/100%.vrn"},        // not an escape
      {"file:///tmp/%zz%4", kPosix, "/tmp/%zz%4"},
      {"file:///c%3A/Users/Jos%C3%A9/calib/case.vrn", kPosix, "/c:/Users/Jos\xc3\xa9/calib/case.vrn"},
      {"file:///c%3A/Users/Jos%C3%A9/calib/case.vrn", kWindows, "c:/Users/Jos\xc3\xa9/calib/case.vrn"},
      {"file:///C:/Temp/x.vrn", kWindows, "C:/Temp/x.vrn"},
      {"file://server/share/calib/x.vrn", kWindows, "//server/share/calib/x.vrn"},
      {"file://localhost/c%3A/x.vrn", kWindows, "c:/x.vrn"},
      {"file:///tmp/x.vrn", kWindows, "/tmp/x.vrn"},
      {"file://server/share/x.vrn", kPosix, std::nullopt},  // no other host is reachable by name
      {"file:///tmp/%00.vrn", kPosix, std::nullopt},        // no file has a NUL in its name
      {"file:///c%3A/%00", kWindows, std::nullopt},
      {"untitled:Untitled-1", kPosix, std::nullopt},
      {"https://example.com/a.vrn", kPosix, std::nullopt},
      {"git:/tmp/a.vrn?%7B%7D", kWindows, std::nullopt},
      {"file:", kPosix, std::nullopt},
      {"file://", kWindows, std::nullopt},
      {"file:relative/x.vrn", kPosix, std::nullopt},
      {"", kPosix, std::nullopt},
      {":::", kWindows, std::nullopt},
      {"/tmp/x.vrn", kPosix, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_uri_to_path(c.uri, c.style), c.path) << c.uri << (c.style == kPosix ? " (POSIX)" : " (Windows)");
  }
}

TEST(Uri, PathToFileUriAndBack) {
  const struct {
    std::string path;
    PathStyle style;
    const char* uri;
    std::string back;  // the path the URI gives back
  } cases[] = {
      {"/home/ann/a b/case.vrn", kPosix, "file:///home/ann/a%20b/case.vrn", "/home/ann/a b/case.vrn"},
      {"/tmp/Jos\xc3\xa9#?%.vrn", kPosix, "file:///tmp/Jos%C3%A9%23%3F%25.vrn", "/tmp/Jos\xc3\xa9#?%.vrn"},
      {"/tmp/\xff.vrn", kPosix, "file:///tmp/%FF.vrn", "/tmp/\xff.vrn"},
      {"c:\\Users\\Jos\xc3\xa9\\calib\\case.vrn", kWindows, "file:///c%3A/Users/Jos%C3%A9/calib/case.vrn",
       "c:/Users/Jos\xc3\xa9/calib/case.vrn"},
      {"C:/Temp/x.vrn", kWindows, "file:///c%3A/Temp/x.vrn", "c:/Temp/x.vrn"},
      {"\\\\server\\share\\x y.vrn", kWindows, "file://server/share/x%20y.vrn", "//server/share/x y.vrn"},
      {"/tmp/x.vrn", kWindows, "file:///tmp/x.vrn", "/tmp/x.vrn"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_to_file_uri(c.path, c.style), c.uri) << c.path;
    // Reads the expected URI rather than the one just made, so a fault in one direction does not
    // show up as a fault in the other.
    EXPECT_EQ(file_uri_to_path(c.uri, c.style), c.back) << c.uri;
  }
}

// The name is taken without a path style and from other schemes too, where it is what follows the
// colon. Letter case is kept, and an empty URI gives an empty name.
TEST(Uri, FileNames) {
  EXPECT_EQ(uri_file_name("file:///a/b/Case.VRN"), "Case.VRN");
  EXPECT_EQ(uri_file_name("file:///a/b/Jos%C3%A9%20x.vrn?x=1#y"), "Jos\xc3\xa9 x.vrn");
  EXPECT_EQ(uri_file_name("untitled:Untitled-1"), "Untitled-1");
  EXPECT_EQ(uri_file_name(""), "");
}

TEST(Uri, PathKeys) {
  EXPECT_EQ(path_key("C:\\Users\\Ann\\Case.VRN", kWindows), "c:/users/ann/case.vrn");
  EXPECT_EQ(path_key("/home/Ann/Case.VRN", kPosix), "/home/Ann/Case.VRN");
  // A backslash is an ordinary character in a POSIX name, so it must not become a slash here as it
  // does in the Windows key.
  EXPECT_EQ(path_key("/home/Ann/a\\B.vrn", kPosix), "/home/Ann/a\\B.vrn");
  // The bytes c3 89 are a capital E with an acute accent in UTF-8; they stay, so this name and its
  // lower-case spelling have different keys.
  EXPECT_EQ(path_key("//Server/Share/Jos\xc3\x89.vrn", kWindows), "//server/share/jos\xc3\x89.vrn")
      << "only ASCII letters change case";
}

}  // namespace
}  // namespace vcost::lsp
