// File URIs of the editor and the UTF-8 paths the reader opens. The
// conversions take the style of paths as an argument, so that both can be
// checked on either system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/path_names.h"

namespace vcost::lsp {

// The path a file URI names, percent-escapes decoded to bytes (UTF-8 as the
// editor sends them; bytes that are not UTF-8 are kept as they are).
// Windows: "file:///c%3A/Users/Jos%C3%A9/case.vrn" -> "c:/Users/José/case.vrn",
// "file://server/share/a.vrn" -> "//server/share/a.vrn"; separators stay
// forward slashes. POSIX: "file:///home/ann/a%20b.vrn" -> "/home/ann/a b.vrn".
// None for a URI of another scheme, a host other than localhost on POSIX, an
// empty or relative path, or an escape that gives a NUL byte.
std::optional<std::string> file_uri_to_path(std::string_view uri, PathStyle style = kNativePathStyle);

// The file URI of an absolute path, every byte but letters, digits, "-._~"
// and "/" escaped; on Windows backslashes become slashes and the drive
// letter is written in lower case with its colon escaped, as VS Code writes
// it ("c:\Temp\x.vrn" -> "file:///c%3A/Temp/x.vrn").
std::string path_to_file_uri(std::string_view path, PathStyle style = kNativePathStyle);

// The last segment of a URI's path (before any query or fragment),
// percent-escapes decoded; for any scheme.
std::string uri_file_name(std::string_view uri);

// The key under which an open document's text is found by path: the path
// itself on POSIX; on Windows with slashes for backslashes and ASCII letters
// in lower case, since names there do not differ by case.
std::string path_key(std::string_view path, PathStyle style = kNativePathStyle);

}  // namespace vcost::lsp
