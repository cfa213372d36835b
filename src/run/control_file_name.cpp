/*
 * Converts between a case name and its control file's name, so that either form typed by a user
 * leads to the same file.
 */
#include "run/control_file_name.h"

#include <algorithm>

#include "text/fixed_text.h"

namespace vcost {

namespace {
constexpr std::size_t kFileNameLength = 200;
constexpr std::string_view kExtension = ".vrn";
}  // namespace

bool has_control_file_extension(std::string_view name) {
  return name.size() >= kExtension.size() && equal_ignoring_case(name.substr(name.size() - kExtension.size()), kExtension);
}

std::optional<std::string_view> case_name_of_control_file(std::string_view file_name) {
  if (!has_control_file_extension(file_name)) return std::nullopt;
  return file_name.substr(0, file_name.size() - kExtension.size());
}

std::string control_file_name(std::string casename) {
  const std::size_t n = trimmed_length(casename);
  if (has_control_file_extension(std::string_view(casename).substr(0, n))) casename.resize(n - kExtension.size());
  std::string name = casename.substr(0, std::min(casename.size(), kFileNameLength));
  // Trimmed again because the strip or the cut can leave blanks at the end: "a .vrn" gives "a ",
  // then "a.vrn".
  name.resize(trimmed_length(name));
  // Cannot wrap below zero, as name holds at most 200 characters; 198 leave room for ".v" alone.
  const std::size_t room = kFileNameLength - name.size();
  name.append(kExtension.substr(0, std::min(kExtension.size(), room)));
  return name;
}

}  // namespace vcost
