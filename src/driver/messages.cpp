/*
 * Prints messages with one blank in front of each text line; write_message and
 * write_vorncost_message only add their framing around write_wrapped, which does the line
 * breaking.
 */
#include "driver/messages.h"

#include "text/fixed_text.h"

namespace vcost {

namespace {

constexpr std::size_t kWidth = 78;

void put_line(std::ostream& out, std::string_view s) {
  out << ' ' << s << '\n';
}

}  // namespace

void write_wrapped(std::string_view text, std::ostream& out) {
  const std::size_t len = trimmed_length(text);
  if (len <= kWidth) {
    put_line(out, text.substr(0, len));
    return;
  }
  std::size_t s = 0;  // characters already printed
  while (len > s + kWidth) {
    std::size_t p = 0;  // 1-based position of the break, 0 when none
    // Searches backwards for the last blank within reach; that blank stays at the end of the
    // printed line.
    for (std::size_t q = s + kWidth; q > s; --q) {
      if (text[q - 1] == ' ') {
        p = q;
        break;
      }
    }
    // A word longer than the width is cut, so s advances on every pass and the loop ends.
    if (p == 0) p = s + kWidth;
    put_line(out, text.substr(s, p - s));
    s = p;
  }
  put_line(out, text.substr(s, len - s));
}

void write_message(std::string_view text, std::ostream& out) {
  out << '\n';
  write_wrapped(text, out);
}

void write_vorncost_message(std::string_view errmsg, std::ostream& out) {
  const std::string stars(kWidth, '*');
  out << '\n';
  put_line(out, stars);
  out << " Error condition prevents continued VCOST_MX execution:-\n\n";
  write_wrapped(errmsg, out);
  put_line(out, stars);
}

}  // namespace vcost
