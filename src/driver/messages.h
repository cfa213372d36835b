// The two printers of messages. Writers of messages only fill errmsg; the
// driver decides which printer shows it.
#pragma once

#include <ostream>
#include <string_view>

namespace vcost {

// Breaks `text` (trailing blanks ignored) into screen lines of at most 78
// characters, breaking after a blank where one lies within the 78; each line
// is written with one leading blank and a line feed.
void write_wrapped(std::string_view text, std::ostream& out);

// write_message: an empty line, then the wrapped text.
void write_message(std::string_view text, std::ostream& out);

// write_vorncost_message: the error block around the wrapped errmsg.
void write_vorncost_message(std::string_view errmsg, std::ostream& out);

}  // namespace vcost
