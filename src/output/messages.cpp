/*
 * Lays out messages for the screen, either as a plain paragraph or as a block between two lines of
 * stars. Every message passes through write_wrapped, which adds no line feed of its own, so the
 * wrapped text has to end its last line itself or the stars would run on from it.
 */
#include "output/messages.h"

#include <string>

#include "text/numbers.h"
#include "text/wrap.h"

namespace vcost {

namespace {

void put_stars(std::ostream& out) { out << ' ' << std::string(kMessageWidth, '*') << '\n'; }

}  // namespace

void write_wrapped(std::string_view text, std::ostream& out) { out << wrap_message(text); }

void write_message(std::string_view text, std::ostream& out) {
  out << '\n';
  write_wrapped(text, out);
}

void write_error_block(std::string_view errmsg, std::ostream& out) {
  out << '\n';
  put_stars(out);
  out << " Error condition prevents continued VCOST_MX execution:-\n\n";
  write_wrapped(errmsg, out);
  put_stars(out);
}

void write_error_block_of_faults(std::span<const std::string_view> messages, bool truncated, std::ostream& out) {
  // The number comes from the messages passed in, so the heading agrees with the list: three give
  // "(3 faults)", or "(first 3 faults)" when truncated.
  const std::string count = format_int(static_cast<long long>(messages.size()));
  out << '\n';
  put_stars(out);
  if (truncated) {
    out << " Error conditions prevent continued VCOST_MX execution (first " << count << " faults):-\n";
  } else {
    out << " Error conditions prevent continued VCOST_MX execution (" << count << " faults):-\n";
  }
  // The heading ends with a single line feed, so the one written before each message also makes
  // the empty line under the heading.
  for (std::string_view message : messages) {
    out << '\n';
    write_wrapped(message, out);
  }
  if (truncated) {
    out << '\n';
    write_wrapped("Reading stopped after " + count + " faults; the file may hold more.", out);
  }
  put_stars(out);
}

void write_warning_block(std::span<const std::string_view> messages, std::ostream& out) {
  out << '\n';
  put_stars(out);
  out << " Warnings (" << format_int(static_cast<long long>(messages.size())) << "):-\n";
  for (std::string_view message : messages) {
    out << '\n';
    write_wrapped(message, out);
  }
  put_stars(out);
}

}  // namespace vcost
