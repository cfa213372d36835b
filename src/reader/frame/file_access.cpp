#include "reader/frame/file_access.h"

#include "platform/file.h"
#include "reader/frame/line_reader.h"

namespace vcost {

namespace {
bool is_absolute_name(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '/' || name.front() == '\\') return true;
  // A drive letter: c:name and c:\name do not lie under any folder.
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}
}  // namespace

std::string FileAccess::resolve(const std::string& name) const {
  if (folder.empty() || is_absolute_name(name)) return name;
  std::string path = folder;
  if (path.back() != '/' && path.back() != '\\') path.push_back('/');
  return path + name;
}

bool FileAccess::open(LineReader& in, const std::string& name) const {
  const std::string path = resolve(name);
  if (const auto held = held_text ? held_text(path) : std::nullopt) {
    in.open_text(*held);
  } else if (!in.open(path)) {
    return false;
  }
  in.set_path(path);
  return true;
}

bool FileAccess::is_directory(const std::string& name) const {
  const std::string path = resolve(name);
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
