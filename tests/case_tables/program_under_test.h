// The program the table-driven end-to-end cases run, and one run of it.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"
#include "program_output.h"
#include "scratch_folder.h"

namespace vcost::testing_support {

inline std::string& program_under_test() {
  static std::string program;
  return program;
}

// Standard output of the program run in a scratch folder holding `case.vrn`
// with `control_file`, with `args` (the case name "case" among them).
inline std::string output_on(const std::string& control_file, const std::vector<std::string>& args) {
  const ScratchFolder folder("vcost_case_table");
  folder.write("case.vrn", control_file);
  const platform::ProgramRun run = platform::run_program(program_under_test(), args, folder.path().string());
  if (!run.started) return "(the program did not start)";
  if (run.exit_status != 0) return "(exit status " + std::to_string(run.exit_status) + ")";
  return system_line_ends_removed(run.output);
}

// The error block of a run that ends at one fault with `message`.
inline std::string error_block(const std::string& message) {
  return "\n VCOST_MX version 18.7.\n\n\n"
         " ******************************************************************************\n"
         " Error condition prevents continued VCOST_MX execution:-\n\n " +
         message + "\n ******************************************************************************\n";
}

}  // namespace vcost::testing_support
