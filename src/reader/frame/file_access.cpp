/*
 * Resolves a name to a path and answers from the text held for that path, if there is one, before
 * turning to the file system.
 */
#include "reader/frame/file_access.h"

#include "platform/file.h"
#include "reader/frame/line_reader.h"
#include "text/path_names.h"

namespace vcost {

std::string FileAccess::resolve(const std::string& name) const {
  // Windows names' rule on every system: a control file may come from either.
  return join_path(folder, name, PathStyle::windows);
}

bool FileAccess::open(LineReader& in, const std::string& name) const {
  const std::string path = resolve(name);
  // An empty held_text is tested first, because calling an empty std::function throws.
  if (const auto held = held_text ? held_text(path) : std::nullopt) {
    in.open_text(*held);
  } else if (!in.open(path)) {
    return false;
  }
  // Must follow the opening: open_text calls close(), which clears the path.
  in.set_path(path);
  return true;
}

bool FileAccess::is_directory(const std::string& name) const {
  const std::string path = resolve(name);
  // A held text counts as a file, even where a folder has that path.
  return !(held_text && held_text(path)) && platform::is_directory(path);
}

bool FileAccess::exists(const std::string& name) const {
  const std::string path = resolve(name);
  return (held_text && held_text(path)) || platform::path_exists(path);
}

const FileAccess& file_system() {
  static const FileAccess none;
  return none;
}

}  // namespace vcost
