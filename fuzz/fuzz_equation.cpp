// The equation engine on arbitrary expression text: it accepts with a
// consistent compiled form or rejects with an "Error in equation:" message.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "equation/equation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.size() > 2000) text = text.substr(0, 2000);
  std::string message;
  int status = vcost::eqn_install(text, message);
  if (status == 0) {
    const auto& c = vcost::compeqn();
    if (c.nterm < 0 || c.nterm > 500 || static_cast<std::size_t>(c.trmlen) != c.packed.size()) std::abort();
  } else if (message.rfind("Error in equation:", 0) != 0) {
    std::fprintf(stderr, "bad message: %s\n", message.c_str());
    std::abort();
  }
  return 0;
}
