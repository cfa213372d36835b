/*
 * Does nothing, because POSIX streams have no separate text mode.
 */
#if !defined(_WIN32)

#include "platform/standard_streams.h"

namespace vcost::platform {

void set_binary_standard_streams() {}

}  // namespace vcost::platform

#endif
