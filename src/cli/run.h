// The whole run of vcost_mx, callable in-process (main, tests, fuzzers).
#pragma once

#include <ostream>

namespace vcost {

// Runs the tool on argv[1..argc-1], writing everything to `out`: the text, or
// one JSON object with --json. Returns the exit status, which is 0 on every
// path.
int run_vcost_mx(int argc, const char* const* argv, std::ostream& out);

}  // namespace vcost
