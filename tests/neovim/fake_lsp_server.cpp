// A language server with the fake reading of tests/lsp/fake_analysis.h: a
// fault on every line holding "BAD", a fault in another file for "EXT name
// N". The editor tests drive it as they drive `vcost_mx --lsp`.
#include <iostream>

#include "lsp/fake_analysis.h"
#include "lsp/server.h"
#include "platform/standard_streams.h"

int main() {
  vcost::platform::set_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  return vcost::lsp::run_language_server(std::cin, std::cout, vcost::lsp::testing::fake_analysis);
}
