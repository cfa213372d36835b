// The equation engine: checks the expression of an equation line of the
// parameter data section and keeps it in compiled form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcost {

// The compiled form of the most recently installed equation.
struct Compressed_equation {
  int nterm = 0;                // number of terms
  int trmlen = 0;               // total length of the packed text
  std::string packed;           // the terms, each trimmed, end to end
  std::vector<int> start;       // 1-based start of each term in `packed`
};

// eqn_install: parses `text` (the expression after the "=", left-adjusted).
// Returns 0 with the compiled form in compeqn(); 1 with "Error in
// equation:" and the reason written into `message`.
int eqn_install(std::string_view text, std::string& message);

// The compiled form of the last successful installation.
const Compressed_equation& compeqn();

}  // namespace vcost
