// The two printers of messages: the plain message and the error block.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace vcost {

// Writes `text` broken into screen lines (wrap_message).
void write_wrapped(std::string_view text, std::ostream& out);

// write_message: an empty line, then the wrapped text.
void write_message(std::string_view text, std::ostream& out);

// write_error_block: the error block around the wrapped message.
void write_error_block(std::string_view errmsg, std::ostream& out);

// The error block of a file with several faults: its heading gives their
// number, and each message is wrapped as the block wraps one, with an empty
// line between them. When `truncated`, a last paragraph says that reading
// stopped after these.
void write_error_block_of_faults(std::span<const std::string_view> messages, bool truncated, std::ostream& out);

// The block of warnings, in the error block's style: its heading gives their
// number, and each message is wrapped, with an empty line between them.
void write_warning_block(std::span<const std::string_view> messages, std::ostream& out);

}  // namespace vcost
