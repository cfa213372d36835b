// The real program's standard output as the end-to-end checks compare it.
#pragma once

#include <string>

namespace vcost::testing_support {

// The banner that begins every output, and the usage text that follows it
// for a command line that is not accepted, as the program must print them.
inline const std::string kExpectedBanner = "\n VCOST_MX version 18.7.\n\n";
inline const std::string kExpectedUsage =
    "\n"
    " VCOST_MX is run using the command:\n"
    "\n"
    "     vcost_mx casename runtime agents rate [itn_override]\n"
    "\n"
    " where\n"
    "\n"
    "     casename      is the filename base of a VORN control file,\n"
    "     runtime       is the estimated model run time in minutes,\n"
    "     agents        is the number of run agents that VORN_MX will use,\n"
    "     rate          is the charge rate per agent per minute, and\n"
    "     itn_override  over-rides internal iteration estimate (optional).\n";

// The output with the system's line ends made line feeds. On Windows every
// line must end with a carriage return and a line feed: a bare line feed is
// marked with "?" before it, so that it shows as a difference.
inline std::string system_line_ends_removed(const std::string& output) {
#if defined(_WIN32)
  std::string out;
  out.reserve(output.size());
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) out.push_back('?');
    out.push_back(output[i]);
  }
  return out;
#else
  return output;
#endif
}

}  // namespace vcost::testing_support
