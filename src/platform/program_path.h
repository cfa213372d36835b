// Where the running program lies, for the files installed beside it.
#pragma once

#include <string>

namespace vcost::platform {

// The UTF-8 path of this process's executable, symbolic links resolved where
// the system tells them; empty when the system does not tell it.
std::string program_path();

}  // namespace vcost::platform
