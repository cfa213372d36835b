// Where the reader finds the files it reads: the file system, or texts that
// a front end holds (an editor's unsaved documents) in their place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vcost {

class LineReader;

// Where the reader finds the files it reads: the file system by default,
// names taken as given. A front end that holds texts of its own (an
// editor's unsaved documents) gives them through `held_text`, by the names
// they are resolved to, and may give the folder that relative names are
// read from.
struct FileAccess {
  std::string folder;  // empty: the working folder
  // The text held for a resolved name, read instead of the file; none: the file.
  std::function<std::optional<std::string_view>(const std::string& path)> held_text;

  // `name` as it is opened: relative names under `folder`. On every system a
  // name that begins with "/", "\" or a drive letter ("c:") is not relative.
  std::string resolve(const std::string& name) const;
  // Opens `name` in `in` (its held text, or the file); false when it cannot
  // be opened. A folder opens as a file does (reading it then fails).
  bool open(LineReader& in, const std::string& name) const;
  bool is_directory(const std::string& name) const;
  // True when something of that name exists (a held text counts).
  bool exists(const std::string& name) const;
};

// The file system as it stands.
const FileAccess& file_system();

}  // namespace vcost
