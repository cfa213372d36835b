#include "text/path_names.h"

namespace vcost {

namespace {

// Where the folder part of `path` ends: after its last separator, 0 when it has none.
std::size_t folder_length(std::string_view path, PathStyle style) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (is_path_separator(path[i - 1], style)) return i;
  }
  return 0;
}

}  // namespace

std::string_view folder_part(std::string_view path, PathStyle style) {
  return path.substr(0, folder_length(path, style));
}

std::string_view file_name_part(std::string_view path, PathStyle style) {
  return path.substr(folder_length(path, style));
}

std::string join_path(std::string_view folder, std::string_view name, PathStyle style) {
  if (folder.empty() || is_absolute_path(name, style)) return std::string(name);
  std::string path(folder);
  if (!is_path_separator(path.back(), style)) path.push_back('/');
  path += name;
  return path;
}

}  // namespace vcost
