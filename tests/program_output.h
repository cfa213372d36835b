// The real program's standard output as the end-to-end checks compare it.
#pragma once

#include <string>

namespace vcost::testing_support {

// The output with the system's line ends made line feeds. On Windows every
// line must end with a carriage return and a line feed: a bare line feed is
// marked with "?" before it, so that it shows as a difference.
inline std::string system_line_ends_removed(const std::string& output) {
#if defined(_WIN32)
  std::string out;
  out.reserve(output.size());
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) out.push_back('?');
    out.push_back(output[i]);
  }
  return out;
#else
  return output;
#endif
}

}  // namespace vcost::testing_support
