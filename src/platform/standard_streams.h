// Standard input and output as byte streams, for protocols that count bytes.
#pragma once

namespace vcost::platform {

// Puts standard input and output in binary mode: on Windows no CR is added
// before a LF or removed, and Ctrl-Z does not end the input. Does nothing
// elsewhere, where they are byte streams already.
void set_binary_standard_streams();

}  // namespace vcost::platform
