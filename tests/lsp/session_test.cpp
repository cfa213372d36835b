// Whole sessions over byte streams, framing included, as an editor holds
// them with the server's standard input and output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/fake_analysis.h"
#include "lsp/framing.h"
#include "lsp/server.h"
#include "lsp/uri.h"

namespace vcost::lsp {
namespace {

using nlohmann::json;

// Drives run_language_server with scripted client input and checks its exit status, its replies
// and the texts it hands to the analysis. Small builders turn JSON-RPC messages into framed
// strings, which the tests join in the order a client would send them. run() feeds the joined
// string through in-memory streams, records each text analysed, then decodes the output back into
// JSON. The whole input is available before the server starts, so waiting changes can be merged
// without timing or threads.
const std::string kCase = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/case.vrn" : "/calib/case.vrn");

std::string framed(const json& message) {
  std::ostringstream out;
  write_frame(out, message.dump());
  return out.str();
}

// An omitted params becomes an empty object, not null.
std::string request(int id, const std::string& method, json params = json::object()) {
  return framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
}

// Without an id the message is a JSON-RPC notification, so no response is due.
std::string notification(const std::string& method, json params = json::object()) {
  return framed({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

std::string open(const std::string& text) {
  return notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", kCase}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}});
}

// The single change carries no range, which in the protocol means that text replaces the whole
// document.
std::string change(int version, const std::string& text) {
  return notification("textDocument/didChange", {{"textDocument", {{"uri", kCase}, {"version", version}}},
                                                 {"contentChanges", json::array({{{"text", text}}})}});
}

struct Session {
  // Starts at a value that no test expects, as they expect 0 or 1.
  int status = -1;
  std::vector<json> sent;
  std::vector<std::string> readings;
};

Session run(const std::string& input) {
  Session s;
  std::istringstream in(input);
  std::ostringstream out;
  s.status = run_language_server(in, out, [&s](const DocumentInput& d) {
    // Copied into a string of its own, so the recorded text stays valid after the callback
    // returns.
    s.readings.push_back(std::string(d.text));
    return testing::fake_analysis(d);
  });
  std::istringstream back(out.str());
  // Stops at the first result that is not a message, so a malformed output frame would also end
  // the list early.
  for (Frame f = read_frame(back); f.status == FrameStatus::message; f = read_frame(back)) {
    s.sent.push_back(json::parse(f.body));
  }
  return s;
}

// Returns the first message with this id, or null if there is none. The pointer refers into
// s.sent, so the session must outlive it.
const json* response(const Session& s, int id) {
  for (const json& m : s.sent) {
    // Notifications have no id, and operator[] on a const json requires the key to exist, so
    // contains must come first.
    if (m.contains("id") && m["id"] == id) return &m;
  }
  return nullptr;
}

TEST(LanguageServerSession, AnEditorsSession) {
  const std::string init = request(1, "initialize", {{"capabilities", json::object()}}) + notification("initialized");
  // Typing arrives faster than it is read: the changes waiting in the input
  // are taken in before the text is read, once, at its latest.
  const Session s = run(init + open("vcf\nBAD") + change(2, "vcf\nBAD\nBAD") + change(3, "vcf\nfine\nBAD") +
                        request(2, "textDocument/hover",
                                {{"textDocument", {{"uri", kCase}}}, {"position", {{"line", 0}, {"character", 1}}}}) +
                        change(4, "vcf\n") + request(3, "shutdown") + notification("exit") +
                        request(4, "textDocument/hover"));
  EXPECT_EQ(s.status, 0);
  // Versions 1 to 3 collapse into one reading, forced by the hover. Version 4 is followed by
  // shutdown and exit, with no request that needs its text.
  EXPECT_EQ(s.readings, std::vector<std::string>{"vcf\nfine\nBAD"}) << "the last change came after the last reading was needed";
  ASSERT_NE(response(s, 1), nullptr);
  EXPECT_TRUE((*response(s, 1))["result"]["capabilities"]["hoverProvider"].get<bool>());
  ASSERT_NE(response(s, 2), nullptr);
  EXPECT_EQ((*response(s, 2))["result"]["contents"]["value"].get<std::string>().substr(0, 8), "1 faults");
  ASSERT_NE(response(s, 3), nullptr);
  EXPECT_TRUE((*response(s, 3))["result"].is_null());
  EXPECT_EQ(response(s, 4), nullptr) << "nothing is read after exit";
  std::vector<json> published;
  for (const json& m : s.sent) {
    if (m.value("method", "") == "textDocument/publishDiagnostics") published.push_back(m["params"]);
  }
  // Fatal on failure, because the lines below index element 0.
  ASSERT_EQ(published.size(), 1U);
  EXPECT_EQ(published[0]["uri"], kCase);
  // Lines count from zero: vcf is 0, fine is 1 and BAD is 2.
  EXPECT_EQ(published[0]["diagnostics"][0]["range"]["start"]["line"], 2);
}

// Status 0 requires a shutdown request before the session ends, whether by exit or by the end of
// input; the other endings give 1.
TEST(LanguageServerSession, ExitStatus) {
  const std::string init = request(1, "initialize");
  const struct {
    const char* what;
    std::string input;
    int status;
  } cases[] = {
      {"shutdown, then exit", init + request(2, "shutdown") + notification("exit"), 0},
      {"exit without shutdown", init + notification("exit"), 1},
      {"exit before initialize", notification("exit"), 1},
      {"the input ends after shutdown", init + request(2, "shutdown"), 0},
      {"the input ends without shutdown", init + open("BAD"), 1},
      {"the input is no protocol at all", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.input).status, c.status) << c.what;
  }
}

TEST(LanguageServerSession, BrokenFramesAreLoggedAndSkipped) {
  // Valid requests surround the broken frames, so the answer to id 2 shows that reading got back
  // in step. The frame holding {x} has a correct length but invalid JSON, so it earns an error
  // response, not a log entry. The garbage line and the Content-Type line share one header block,
  // ended by the blank line, and count as one fault.
  const Session s = run(request(1, "initialize") + "Content-Length: -3\r\n\r\n{}" + "garbage\r\n" +
                        "Content-Type: x\r\n\r\n" + "Content-Length: 3\r\n\r\n{x}" + request(2, "shutdown") +
                        "Content-Length: 99999999999999999999\r\n\r\n" + notification("exit"));
  EXPECT_EQ(s.status, 0);
  ASSERT_NE(response(s, 2), nullptr);
  int logged = 0;
  int parse_errors = 0;
  for (const json& m : s.sent) {
    // The comparison adds 0 or 1; responses have no method and fall back to the empty string.
    logged += m.value("method", "") == "window/logMessage";
    parse_errors += m.contains("error") && m["error"]["code"] == kParseError;
  }
  EXPECT_EQ(logged, 3) << "the negative length, the header without a length, the length beyond any size";
  EXPECT_EQ(parse_errors, 1) << "{x}";
}

TEST(LanguageServerSession, LargeDocument) {
  std::string text = "vcf\n";
  const std::string row = "obs1   1.0   1.0   heads   # a comment to make the row longer\n";
  while (text.size() < (4U << 20)) text += row;
  // The one faulty line comes last, after at least 4 MiB of rows, so the single diagnostic
  // expected below depends on the end of the text being analysed.
  text += "BAD\n";
  const Session s = run(request(1, "initialize") + open(text) +
                        request(2, "textDocument/hover",
                                {{"textDocument", {{"uri", kCase}}}, {"position", {{"line", 0}, {"character", 0}}}}) +
                        request(3, "shutdown") + notification("exit"));
  EXPECT_EQ(s.status, 0);
  ASSERT_EQ(s.readings.size(), 1U);
  EXPECT_EQ(s.readings[0].size(), text.size());
  bool published = false;
  for (const json& m : s.sent) {
    if (m.value("method", "") == "textDocument/publishDiagnostics") {
      published = true;
      EXPECT_EQ(m["params"]["diagnostics"].size(), 1U);
    }
  }
  EXPECT_TRUE(published);
}

}  // namespace
}  // namespace vcost::lsp
