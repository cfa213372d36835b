// The base protocol's framing read from byte streams as an editor, or a
// broken peer, writes them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lsp/framing.h"

namespace vcost::lsp {
namespace {

using Frames = std::vector<std::pair<FrameStatus, std::string>>;

// Every frame of `input` up to the end.
Frames read_all(const std::string& input) {
  // One stream serves the whole loop, so each read_frame starts where the one before it stopped,
  // and a frame that takes too many or too few bytes upsets what follows it.
  std::istringstream in(input);
  Frames out;
  // The bound turns a reader that never reports the end into a failed comparison instead of a
  // hang. An input of more than 100 frames would need it raised.
  for (int guard = 0; guard < 100; ++guard) {
    Frame f = read_frame(in);
    // The end adds no entry, so a message cut short shows as a missing one: the case that ends
    // inside the body expects an empty list.
    if (f.status == FrameStatus::end) break;
    out.emplace_back(f.status, f.body);
  }
  return out;
}

constexpr FrameStatus kMessage = FrameStatus::message;
constexpr FrameStatus kMalformed = FrameStatus::malformed;

// A malformed header gives one entry and reading goes on: after a length of -7 the seven body
// bytes are passed over and the next header still yields its {}. Where no header follows, as after
// +2, the leftover body adds nothing.
TEST(Framing, ReadsWhatEditorsAndBrokenPeersSend) {
  const std::string longline(70000, 'x');
  const struct {
    const char* what;
    // Held as a std::string because the last case contains NUL bytes. Its length is given by hand:
    // 5 bytes of junk line, 17 of header text, 4 of line ends and 1 of body make 27.
    std::string input;
    Frames expected;
  } cases[] = {
      {"one message", "Content-Length: 7\r\n\r\n{\"a\":1}", {{kMessage, "{\"a\":1}"}}},
      {"two back to back", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", {{kMessage, "{}"}, {kMessage, "[1]"}}},
      {"LF for CR LF", "Content-Length: 2\n\n{}", {{kMessage, "{}"}}},
      {"field names in any case, other fields, blanks",
       "content-type: application/vscode-jsonrpc; charset=utf-8\r\nCONTENT-LENGTH :  2 \r\n\r\n{}",
       {{kMessage, "{}"}}},
      {"tabs around the name and the value, a doubled CR", "Content-Length\t:\t2\t\r\r\n\r\n{}", {{kMessage, "{}"}}},
      {"blank lines between messages", "\r\n\r\nContent-Length: 2\r\n\r\n{}\r\n\r\nContent-Length: 2\r\n\r\n[]",
       {{kMessage, "{}"}, {kMessage, "[]"}}},
      {"empty body", "Content-Length: 0\r\n\r\nContent-Length: 2\r\n\r\n{}", {{kMessage, ""}, {kMessage, "{}"}}},
      {"body bytes are not lines", "Content-Length: 5\r\n\r\na\r\n\nbContent-Length: 1\r\n\r\nc",
       {{kMessage, "a\r\n\nb"}, {kMessage, "c"}}},
      {"no Content-Length", "Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\n{}", {{kMalformed, ""}, {kMessage, "{}"}}},
      {"negative length: its body is junk before the next header",
       "Content-Length: -7\r\n\r\n{\"a\":1}Content-Length: 2\r\n\r\n{}", {{kMalformed, ""}, {kMessage, "{}"}}},
      {"length not a number", "Content-Length: 12abc\r\n\r\nContent-Length: 2\r\n\r\n{}", {{kMalformed, ""}, {kMessage, "{}"}}},
      {"signed length", "Content-Length: +2\r\n\r\n{}", {{kMalformed, ""}}},
      {"empty length", "Content-Length:\r\n\r\n{}", {{kMalformed, ""}}},
      {"two lengths that differ", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", {{kMalformed, ""}}},
      {"length beyond any size", "Content-Length: 99999999999999999999999999\r\n\r\nContent-Length: 2\r\n\r\n{}",
       {{kMalformed, ""}, {kMessage, "{}"}}},
      {"length beyond the largest message", "Content-Length: 1073741825\r\n\r\nContent-Length: 2\r\n\r\n{}",
       {{kMalformed, ""}, {kMessage, "{}"}}},
      {"junk lines before a header", "hello\r\nworld: {\r\nContent-Length: 2\r\n\r\n{}", {{kMessage, "{}"}}},
      {"a header line longer than any field", longline + "\r\nContent-Length: 2\r\n\r\n{}", {{kMessage, "{}"}}},
      {"end inside the body", "Content-Length: 100\r\n\r\n{\"a\":", {}},
      {"end inside the header", "Content-Length: 2\r\n", {}},
      {"end after a message, inside the next", "Content-Length: 2\r\n\r\n{}Content-Len", {{kMessage, "{}"}}},
      {"nothing", "", {}},
      {"NUL bytes and high bytes in junk", std::string("\0\xff\xfe\r\nContent-Length: 1\r\n\r\n\0", 27),
       {{kMessage, std::string(1, '\0')}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_all(c.input), c.expected) << c.what;
  }
}

TEST(Framing, LengthLargerThanTheInputAllocatesOnlyTheInput) {
  // A claimed gigabyte with a few bytes behind it ends the stream, having
  // read what was there.
  std::istringstream in("Content-Length: 1073741824\r\n\r\n{\"jsonrpc\":\"2.0\"}");
  // 1073741824 is 2^30, one below the length the table above expects to be malformed, so the
  // header is accepted and the missing bytes give end.
  EXPECT_EQ(read_frame(in).status, FrameStatus::end);
}

TEST(Framing, WrittenMessagesReadBack) {
  std::ostringstream out;
  // The last body has 20 bytes but 19 characters, so a length counted in characters would lose its
  // closing brace on the way back.
  const std::vector<std::string> bodies{"{}", "", std::string(200000, 'x'), "{\"text\":\"Jos\xc3\xa9\\r\\n\"}"};
  for (const std::string& b : bodies) write_frame(out, b);
  // 21 characters of header and 2 of body leave the 24th for the C of the next header: nothing is
  // written between messages.
  EXPECT_EQ(out.str().substr(0, 24), "Content-Length: 2\r\n\r\n{}C");
  Frames expected;
  for (const std::string& b : bodies) expected.emplace_back(kMessage, b);
  EXPECT_EQ(read_all(out.str()), expected);
}

}  // namespace
}  // namespace vcost::lsp
