#include "lsp/framing.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "text/fixed_text.h"

namespace vcost::lsp {

namespace {

// Header lines longer than this are cut: no field of the protocol comes near.
constexpr std::size_t kMaxHeaderLine = 64 * 1024;
constexpr std::size_t kChunk = 64 * 1024;
// The most reserved for a body before its bytes arrive: more than any
// control file an editor holds.
constexpr std::size_t kReservedBytes = std::size_t{64} << 20;
constexpr std::string_view kContentLength = "content-length";

enum class LineRead { line, end };

// One header line without its LF (and CR), cut at kMaxHeaderLine; `end` when
// the stream ends before a LF.
LineRead read_header_line(std::streambuf& sb, std::string& line) {
  line.clear();
  for (;;) {
    const int c = sb.sbumpc();
    if (c == std::char_traits<char>::eof()) return LineRead::end;
    if (c == '\n') break;
    if (line.size() < kMaxHeaderLine) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return LineRead::line;
}

// A field's name or value without the blanks around it: spaces and tabs,
// and carriage returns at its end.
std::string_view trim(std::string_view s) { return trim_right(trim_left(s, " \t"), " \t\r"); }

// Where "content-length" followed by blanks and ":" starts in `line`, any letter case.
std::size_t find_content_length(std::string_view line) {
  for (std::size_t i = 0; i + kContentLength.size() <= line.size(); ++i) {
    if (!equal_ignoring_case(line.substr(i, kContentLength.size()), kContentLength)) continue;
    const std::string_view after = trim(line.substr(i + kContentLength.size()));
    if (!after.empty() && after.front() == ':') return i;
  }
  return std::string_view::npos;
}

bool is_field_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '_'; });
}

// The value of a Content-Length field: decimal digits only. None when it is
// not a number; SIZE_MAX when it is beyond any size.
std::optional<std::size_t> parse_length(std::string_view value) {
  value = trim(value);
  if (value.empty()) return std::nullopt;
  std::size_t n = 0;
  for (char c : value) {
    if (!is_ascii_digit(c)) return std::nullopt;
    const auto d = static_cast<std::size_t>(c - '0');
    n = n > (SIZE_MAX - d) / 10 ? SIZE_MAX : n * 10 + d;
  }
  return n;
}

}  // namespace

Frame read_frame(std::istream& in) {
  Frame frame;
  std::streambuf* sb = in.rdbuf();
  if (sb == nullptr) return frame;
  // A plain flag and size rather than std::optional: GCC 12 at -O2 warns
  // falsely that an engaged optional's value may be uninitialised.
  bool has_length = false;
  std::size_t length = 0;
  bool fields = false;      // a field of this header was read
  bool bad_length = false;  // a Content-Length field that is no size
  std::string line;
  for (;;) {
    if (read_header_line(*sb, line) == LineRead::end) return frame;  // no body can follow
    if (line.empty()) {
      if (!fields) continue;  // blank lines between messages
      break;
    }
    std::string_view field = line;
    std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || !is_field_name(trim(field.substr(0, colon)))) {
      // Not a header field: the rest of an earlier body or noise. A header
      // may start inside it (a body not ended by a line feed).
      const std::size_t at = find_content_length(field);
      has_length = false;
      bad_length = false;
      if (at == std::string_view::npos) {
        fields = false;
        continue;
      }
      field.remove_prefix(at);
      colon = field.find(':');
    }
    fields = true;
    std::string_view name = trim(field.substr(0, colon));
    if (name.size() != kContentLength.size() || find_content_length(field) != 0) continue;  // other fields
    const std::optional<std::size_t> n = parse_length(field.substr(colon + 1));
    if (!n || (has_length && length != *n)) {
      bad_length = true;
    } else {
      has_length = true;
      length = *n;
    }
  }
  if (bad_length || !has_length) {
    frame.status = FrameStatus::malformed;
    frame.problem = bad_length ? "a Content-Length that is not a size" : "a header without Content-Length";
    return frame;
  }
  if (length > kMaxMessageBytes) {
    // Not read: what follows is taken for junk up to the next header.
    frame.status = FrameStatus::malformed;
    frame.problem = "a Content-Length beyond " + std::to_string(kMaxMessageBytes) + " bytes";
    return frame;
  }
  // The announced length is reserved at once (up to kReservedBytes; beyond
  // that the body grows as bytes arrive) and filled chunk by chunk, so that a
  // large body is neither copied as it grows nor zero-filled ahead of its
  // bytes, and a length the input does not hold allocates no more than a
  // reservation the input never touches.
  frame.body.reserve(std::min(length, kReservedBytes));
  std::size_t remaining = length;
  while (remaining > 0) {
    const std::size_t chunk = std::min(remaining, kChunk);
    const std::size_t old = frame.body.size();
    frame.body.resize(old + chunk);
    const std::streamsize got = sb->sgetn(frame.body.data() + old, static_cast<std::streamsize>(chunk));
    if (got < 0 || static_cast<std::size_t>(got) < chunk) {
      frame.body.clear();
      return frame;  // the stream ended inside the body
    }
    remaining -= chunk;
  }
  frame.status = FrameStatus::message;
  return frame;
}

void write_frame(std::ostream& out, std::string_view body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n";
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  out.flush();
}

}  // namespace vcost::lsp
