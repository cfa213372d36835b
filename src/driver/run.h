// The whole run of vcost_mx, callable in-process (main, tests, fuzzers).
#pragma once

#include <ostream>
#include <string_view>

namespace vcost {

// The usage text, printed after the banner for any bad command line.
inline constexpr std::string_view kUsageText =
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

// The options, printed after the usage text by --help and for a bad option.
inline constexpr std::string_view kOptionsText =
    "\n"
    " Options, given before casename:\n"
    "\n"
    "     --json           prints the outcome as one JSON object instead,\n"
    "     --agents LIST    adds a planning table for the agent counts LIST:\n"
    "                      FROM:TO or a comma list such as 4,8,16,32 (at most\n"
    "                      100000 counts), and\n"
    "     --help           prints this text.\n";

// The messages of the configurations the estimate cannot cost, in the order
// in which they are tested.
namespace gate_msg {
inline constexpr std::string_view kRandomIncrements =
    "VCOST_MX has not yet been programmed to provide an estimated cost where the Jacobian matrix is filled "
    "using random parameter increments.";
inline constexpr std::string_view kSimultaneousIncrements =
    "VCOST_MX has not yet been programmed to provide an estimated cost where the Jacobian matrix is filled "
    "using simultaneous parameter increments.";
inline constexpr std::string_view kRsi =
    "VCOST_MX has not yet been programmed to provide an estimated cost where inversion is undertaken using RSI.";
inline constexpr std::string_view kFileParameters =
    "The VORN control file contains file-parameters. Only VODAZ_MX supports file-parameters. VCOST_MX can "
    "only cost VORN_MX runs.";
inline constexpr std::string_view kNoptmaxZero =
    "NOPTMAX is set to zero in the VORN control file. No parallelisation of model runs is required.";
inline constexpr std::string_view kNoptmaxBelowMinus2 =
    "VCOST_MX has not yet been programmed to provide an estimated cost where NOPTMAX is less than -2.";
}  // namespace gate_msg

// Runs the tool on argv[1..argc-1], writing everything to `out`: the text, or
// one JSON object with --json. Returns the exit status, which is 0 on every
// path.
int run_vcost_mx(int argc, const char* const* argv, std::ostream& out);

}  // namespace vcost
