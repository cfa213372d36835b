// Writing the tool's whole output to standard output, and its one line
// about a refused command line to standard error.
#pragma once

#include <string_view>

namespace vcost::platform {

// Writes `text` (UTF-8, lines ended by a line feed) to standard output and
// flushes it. On Windows each line ends with a carriage return and a line
// feed, and a console is written in UTF-16 so that it shows every character.
void write_standard_output(std::string_view text);

// The same for standard error.
void write_standard_error(std::string_view text);

}  // namespace vcost::platform
