/*
 * Switches standard input and output to binary, so the C runtime leaves line ends untranslated.
 */
#if defined(_WIN32)

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace vcost::platform {

void set_binary_standard_streams() {
  (void)::_setmode(::_fileno(stdin), _O_BINARY);
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
}

}  // namespace vcost::platform

#endif
