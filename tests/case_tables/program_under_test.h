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

// A small control file in estimation mode with two parameter groups (g1,
// g2), one observation group (obsgp) and three observations: `counts` is
// control data line 2 (NPAR NOBS NPARGP NPRIOR NOBSGP and any keyword
// entries), `parameter_data` the lines between the parameter data header and
// the observation groups header.
inline std::string small_control_file(const std::string& counts, const std::string& parameter_data) {
  return "vcf\n"
         "* control data\n"
         "norestart estimation\n" +
         counts +
         "\n"
         "1 1 single point 1 0 0\n"
         "10.0 -3.0 0.3 0.03 10\n"
         "10.0 10.0 0.001\n"
         "0.1\n"
         "3 0.005 4 4 0.005 4\n"
         "1 1 1\n"
         "* parameter groups\n"
         "g1 relative 0.01 0.0 switch 2.0 parabolic\n"
         "g2 relative 0.01 0.0 always_3 2.0 outside_pts\n"
         "* parameter data\n" +
         parameter_data +
         "* observation groups\n"
         "obsgp\n"
         "* observation data\n"
         "o1 1.0 1.0 obsgp\n"
         "o2 2.0 1.0 obsgp\n"
         "o3 3.0 1.0 obsgp\n"
         "* model command line\n"
         "model.sh\n"
         "* model input/output\n"
         "model.tpl model.in\n"
         "model.ins model.out\n";
}

// The error block of a run that ends at one fault with `message`.
inline std::string error_block(const std::string& message) {
  return kExpectedBanner +
         "\n"
         " ******************************************************************************\n"
         " Error condition prevents continued VCOST_MX execution:-\n\n " +
         message + "\n ******************************************************************************\n";
}

// The block of one warning that ends an --all-faults text, its message on
// one screen line.
inline std::string warning_block(const std::string& message) {
  return "\n ******************************************************************************\n"
         " Warnings (1):-\n\n " +
         message + "\n ******************************************************************************\n";
}

}  // namespace vcost::testing_support
