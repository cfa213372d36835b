// The number readers on arbitrary text: no reader may crash, and the readers
// that share a syntax must agree with each other.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/fields.h"
#include "text/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int i1 = 0, i2 = 0;
  double r1 = 0, r2 = 0;
  int s1 = vcost::read_int_text(text, i1);
  int s2 = vcost::read_real_text(text, r1);
  if (!text.empty() && text.size() < 100 && text.find_first_not_of(' ') != std::string_view::npos) {
    // The column readers over the same characters must read the same values.
    int si = vcost::read_int_columns(1, static_cast<int>(text.size()), text, i2);
    if (si != s1 || (si == 0 && i1 != i2)) std::abort();
    int sr = vcost::read_real_columns(1, static_cast<int>(text.size()), text, r2);
    if (sr != s2 || (sr == 0 && !(r1 == r2 || (std::isnan(r1) && std::isnan(r2))))) std::abort();
  }
  if (s1 == 0 && s2 == 0 && static_cast<double>(i1) != r1) std::abort();
  // The 20-character token readers agree with the text readers on any
  // non-blank text that fits a token.
  const int t1 = vcost::read_int_token(text.substr(0, 20), i2);
  if (text.size() <= 20 && text.find_first_not_of(' ') != std::string_view::npos &&
      (t1 != s1 || (t1 == 0 && i1 != i2)))
    std::abort();
  const int t2 = vcost::read_real_token(text.substr(0, 20), r2);
  if (text.size() <= 20 && text.find_first_not_of(' ') != std::string_view::npos &&
      (t2 != s2 || (t2 == 0 && !(r1 == r2 || (std::isnan(r1) && std::isnan(r2))))))
    std::abort();
  // A number's form checked alone (where its value is not kept) passes
  // exactly where the number reads.
  if (!text.empty()) {
    double unused = 0;
    const bool reads = vcost::parse_real(text, unused);
    if ((vcost::detail::parse_plain_real<false>(text, unused) || vcost::parse_real(text, unused)) != reads)
      std::abort();
  }
  vcost::LineFields f(text);
  for (int j = 1; j <= f.count() && j <= vcost::LineFields::kCapacity; ++j) {
    vcost::FieldPos p = f.pos(j);
    if (p.left < 1 || p.right < p.left || static_cast<std::size_t>(p.right) > text.size()) std::abort();
  }
  std::string w = vcost::format_int(i1);
  if (s1 == 0 && std::to_string(i1) != w) std::abort();
  return 0;
}
