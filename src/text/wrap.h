// Breaking a message into screen lines.
#pragma once

#include <string>
#include <string_view>

namespace vcost {

// The width of a screen line of message text.
inline constexpr std::size_t kMessageWidth = 78;

// `text` (trailing blanks ignored) broken into screen lines of at most 78
// characters, breaking after a blank where one lies within the 78, else
// after 78 characters; each line with one leading blank and a line feed.
std::string wrap_message(std::string_view text);

}  // namespace vcost
