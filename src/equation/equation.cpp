#include "equation/equation.h"

namespace vcost {

namespace {
Compressed_equation g_compeqn;
}

int eqn_install(std::string_view text, std::string& message) {
  (void)text;
  message.clear();
  return 0;
}

const Compressed_equation& compeqn() { return g_compeqn; }

}  // namespace vcost
