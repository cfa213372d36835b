// How the systems spell paths, and the one rule for taking a name from a
// folder. The rules take the style as an argument, so that both can be
// checked on either system.
#pragma once

#include <string>
#include <string_view>

#include "text/fixed_text.h"

namespace vcost {

// POSIX ("/home/ann/case.vrn") or Windows ("c:\Users\ann\case.vrn",
// "c:/Users/ann/case.vrn", "\\server\share\case.vrn").
enum class PathStyle { posix, windows };

#if defined(_WIN32)
inline constexpr PathStyle kNativePathStyle = PathStyle::windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::posix;
#endif

// "/", and on Windows "\" as well.
constexpr bool is_path_separator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::windows && c == '\\');
}

// True when `path` begins with a drive letter and its colon ("c:", "C:").
constexpr bool starts_with_drive(std::string_view path) {
  return path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':';
}

// True when `name` is never taken from a folder: it begins with a separator,
// or, on Windows, with a drive letter ("c:name" as well as "c:\name").
constexpr bool is_absolute_path(std::string_view name, PathStyle style) {
  return (!name.empty() && is_path_separator(name[0], style)) ||
         (style == PathStyle::windows && starts_with_drive(name));
}

// The folder of the file `path`: up to and including its last separator;
// empty when it has none.
std::string_view folder_part(std::string_view path, PathStyle style);

// The file's own name: what follows the last separator of `path`.
std::string_view file_name_part(std::string_view path, PathStyle style);

// The path of `name` read from `folder`: `name` itself when the folder is
// empty or the name absolute; otherwise the folder and the name, with a "/"
// between them when the folder does not end in a separator.
std::string join_path(std::string_view folder, std::string_view name, PathStyle style);

}  // namespace vcost
