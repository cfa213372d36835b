// Running another program and taking its standard output and standard
// error, for the end-to-end checks that run the real executable.
#pragma once

#include <string>
#include <vector>

namespace vcost::platform {

struct ProgramRun {
  bool started = false;  // false when the program could not be started
  int exit_status = -1;  // the exit status, when it ended normally
  std::string output;    // everything it wrote to standard output
  std::string errors;    // everything it wrote to standard error
};

// Runs `program` with `args` in the folder `workdir` and waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& workdir);

}  // namespace vcost::platform
