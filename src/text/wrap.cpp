/*
 * Cuts a long message greedily into screen lines, searching backward from the width limit for the
 * last blank; a text that fits, even an empty one, gives a single line.
 */
#include "text/wrap.h"

#include "text/fixed_text.h"

namespace vcost {

namespace {

void put_line(std::string& out, std::string_view s) {
  out.push_back(' ');
  out.append(s);
  out.push_back('\n');
}

}  // namespace

std::string wrap_message(std::string_view text) {
  std::string out;
  const std::size_t len = trimmed_length(text);
  if (len <= kMessageWidth) {
    put_line(out, text.substr(0, len));
    return out;
  }
  std::size_t s = 0;  // characters already printed
  while (len > s + kMessageWidth) {
    std::size_t p = 0;  // 1-based position of the break, 0 when none
    for (std::size_t q = s + kMessageWidth; q > s; --q) {
      if (text[q - 1] == ' ') {
        p = q;
        break;
      }
    }
    // Either way p exceeds s, so the loop always advances. A blank chosen as the break stays at
    // the end of its line.
    if (p == 0) p = s + kMessageWidth;
    put_line(out, text.substr(s, p - s));
    s = p;
  }
  put_line(out, text.substr(s, len - s));
  return out;
}

}  // namespace vcost
