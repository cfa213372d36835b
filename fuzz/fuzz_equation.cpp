// The equation engine on arbitrary expression text: it accepts with a
// consistent compiled form or rejects with one of its messages, leaving the
// last compiled form untouched; the same text always gives the same answer.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "equation/equation.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "equation check failed: %s\n", what);
    std::abort();
  }
}

bool same(const vcost::CompiledEquation& a, const vcost::CompiledEquation& b) {
  return a.nterm == b.nterm && a.trmlen == b.trmlen && a.packed == b.packed && a.start == b.start;
}

constexpr std::array<std::string_view, 6> kReasons = {
    " equation is empty.",      " equation is too long.",        " unbalanced parantheses.",
    " illegal equation syntax.", " to many items in expression.", " illegal function name  \"",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.size() > 2100) text = text.substr(0, 2100);
  const vcost::CompiledEquation before = vcost::last_compiled_equation();
  std::string message = "untouched";
  const int status = vcost::install_equation(text, message);
  const vcost::CompiledEquation after = vcost::last_compiled_equation();
  if (status == 0) {
    check(message == "untouched", "message written on success");
    const auto& c = after;
    check(c.nterm >= 1 && static_cast<std::size_t>(c.nterm) <= vcost::max_eqn_terms, "term count");
    check(static_cast<std::size_t>(c.trmlen) == c.packed.size() && c.packed.size() <= vcost::max_eqn_length,
          "packed length");
    check(c.start.size() == static_cast<std::size_t>(c.nterm), "start count");
    for (int k = 0; k < c.nterm; ++k) {
      const int end = k + 1 < c.nterm ? c.start[k + 1] : c.trmlen + 1;
      // Terms are non-empty and at most one term wide, laid end to end.
      check(c.start[k] >= 1 && end > c.start[k] && static_cast<std::size_t>(end - c.start[k]) <= vcost::eqn_term_width,
            "term positions");
    }
  } else {
    check(status == 1, "status");
    check(same(before, after), "compiled form changed by a failure");
    const std::string prefix = "Error in equation:";
    check(message.rfind(prefix, 0) == 0, "message prefix");
    const std::string_view reason = std::string_view(message).substr(prefix.size());
    bool known = false;
    for (std::string_view r : kReasons) {
      known = known || reason == r || (r.back() == '"' && reason.rfind(r, 0) == 0 && reason.size() >= r.size() + 2 &&
                                        reason.substr(reason.size() - 2) == "\".");
    }
    check(known, "unknown message");
  }
  // The same text again: the same answer.
  std::string again;
  check(vcost::install_equation(text, again) == status && (status != 0 || same(vcost::last_compiled_equation(), after)) &&
            (status == 0 || again == message),
        "second installation differs");
  return 0;
}
