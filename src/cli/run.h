// The whole run of vcost_mx, callable in-process (main, tests, fuzzers).
#pragma once

#include <ostream>

namespace vcost {

// Runs the tool on argv[1..argc-1], writing everything to `out`: the text, or
// one JSON object with --json. A command line that is not accepted prints the
// usage text on `out` as always, and one line to `errors` saying what was not
// accepted and why (`vcost_mx: run time "10m" is not a number`). "--version"
// alone prints the version line instead. Returns the exit status, which is 0
// on every path.
int run_vcost_mx(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);

// The same, the line for standard error left out.
int run_vcost_mx(int argc, const char* const* argv, std::ostream& out);

}  // namespace vcost
