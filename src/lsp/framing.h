// The base protocol's framing: each message is a header ("Content-Length: N",
// optionally other fields, each line ended by CR LF, then an empty line)
// followed by N bytes of JSON.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace vcost::lsp {

// The largest message body read. Far above any control file an editor
// holds, far below what would exhaust memory.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 30;

enum class FrameStatus {
  message,    // `body` holds one message body
  malformed,  // a header without a usable Content-Length (none, not a
              // number, beyond kMaxMessageBytes); its body, if any, is read
              // as junk before the next header
  end,        // the stream ended (possibly inside a message)
};

struct Frame {
  FrameStatus status = FrameStatus::end;
  std::string body;
  std::string problem;  // for malformed: what was wrong, for the log
};

// Reads the next message. Tolerates LF for CR LF, blank lines between
// messages, header fields in any letter case and fields it does not know;
// junk before a header is skipped up to the next "Content-Length:". The body
// is read into a buffer reserved for its announced length (at most 64 MiB
// ahead of its bytes), so a length larger than the input costs no memory
// beyond the input and an untouched reservation.
Frame read_frame(std::istream& in);

// Writes one message with its header and flushes the stream.
void write_frame(std::ostream& out, std::string_view body);

}  // namespace vcost::lsp
