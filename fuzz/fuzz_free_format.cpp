// The free-format reader on arbitrary lines, with an item list chosen by the
// first input byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/free_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t shape = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  int a = 0, b = 0;
  double x = 0, y = 0;
  std::string n1, n2;
  std::vector<vcost::FreeItem> items;
  // Two bits of shape pick each item, and 3 adds none: 0x24 gives integer b, real x, text n2,
  // integer a, while 0xFF leaves the list empty. Items two apart share a variable when their kinds
  // match.
  for (int k = 0; k < 4; ++k) {
    switch ((shape >> (2 * k)) & 3) {
      case 0: items.push_back(vcost::FreeItem::integer(k % 2 ? a : b)); break;
      case 1: items.push_back(vcost::FreeItem::real(k % 2 ? x : y)); break;
      case 2: items.push_back(vcost::FreeItem::text(k % 2 ? n1 : n2, 20)); break;
      default: break;
    }
  }
  std::size_t pos = 0;
  vcost::LineSource next = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    line = text.substr(pos, nl - pos);
    // After a last line without a line feed this is size + 1, so the end test must be >=.
    pos = nl + 1;
    return true;
  };
  // The cap ends the loop even if a read takes no line.
  for (int reads = 0; reads < 8 && pos < text.size(); ++reads) {
    (void)vcost::free_format_read(next, items);
  }
  return 0;
}
