// The program's arguments as UTF-8 texts, whatever the system passes.
#pragma once

#include <string>
#include <vector>

namespace vcost::platform {

// The arguments of this process, the program's own name first. On Windows
// they are taken from the wide command line, so that names in any script
// arrive whole; elsewhere they are argv as given.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

}  // namespace vcost::platform
