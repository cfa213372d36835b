// The name of a control file: its extension, and the name a case name on
// the command line stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcost {

// True when `name` ends in ".vrn", in any letter case.
bool has_control_file_extension(std::string_view name);

// The case name that stands for the control file `file_name` on a command
// line: the name without its ".vrn" (any letter case); nullopt when it does
// not end in one.
std::optional<std::string_view> case_name_of_control_file(std::string_view file_name);

// The control-file name of a case name: a typed ".vrn" (any case, before any
// trailing blanks) stripped once, then ".vrn" appended within 200 characters.
std::string control_file_name(std::string casename);

}  // namespace vcost
