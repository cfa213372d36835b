// The language server driven as an editor drives it: requests and
// notifications in, responses and published diagnostics out, with a fake
// reading of the control file (fake_analysis.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/document_analysis.h"
#include "lsp/fake_analysis.h"
#include "lsp/framing.h"
#include "lsp/server.h"
#include "lsp/uri.h"

namespace vcost::lsp {
namespace {

using nlohmann::json;

// The path is chosen by platform because the server turns the URI back into a native path, and a
// Windows path needs its drive letter.
const std::string kCase = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/case.vrn" : "/calib/case.vrn");
const std::string kObs = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/obs.csv" : "/calib/obs.csv");
// The upper-case extension is deliberate: tests below expect this document to be read as a control
// file just like the one in lower case.
const std::string kOther =
    path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/other.VRN" : "/calib/other.VRN");

// Written out as plain JSON, so the messages are checked against the shape that goes over the wire
// and not against the server's own helpers.
json range(long long l0, long long c0, long long l1, long long c1) {
  return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

// Comparisons with this value cover the whole object, so an additional key such as "code" would
// fail them. Severity 1 is an error in the protocol.
json diagnostic(json r, const std::string& message) {
  return {{"range", std::move(r)}, {"severity", 1}, {"source", "vcost_mx"}, {"message", message}};
}

// An editor talking to one server, keeping what the server sent.
class Editor {
 public:
  // Both callbacks hold `this`, so an Editor has to stay where it was built: a copy's server would
  // still write into the first one's lists. The given reading is wrapped so that its input is
  // noted before it runs.
  explicit Editor(Analyse analyse = testing::fake_analysis, CodeLink code_link = {})
      : server_(
            [this, analyse = std::move(analyse)](const DocumentInput& in) {
              // Noted before the reading is called, so a reading that throws still leaves its
              // entry. The text is copied because the test looks at it long after the call.
              readings.push_back(std::string(in.text));
              settings.push_back(in.settings);
              // Unlike the two lists above, this one is emptied each time and holds the keys of
              // the latest reading only.
              open_paths.clear();
              for (const auto& [key, text] : *in.open_texts) open_paths.push_back(key);
              return analyse(in);
            },
            [this](std::string_view body) { sent.push_back(json::parse(body)); }, std::move(code_link)) {}

  // Sends a request under a fresh id and finds its answer among the messages kept in `sent`. This
  // works without waiting because the server answers within handle().
  json request(const std::string& method, json params) {
    const int id = ++last_id_;
    server_.handle(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}.dump());
    for (const json& m : sent) {
      // The key is tested first because notifications have no id, and looking up a missing key in
      // a const json object is not allowed.
      if (m.contains("id") && m["id"] == id) return m;
    }
    // The failure is recorded without stopping the test, and the caller gets null in place of a
    // response.
    ADD_FAILURE() << "no response to " << method;
    return nullptr;
  }

  // Without an id the message asks for no answer. Whatever the server sends while handling it is
  // still kept in `sent`.
  void notify(const std::string& method, json params) {
    server_.handle(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
  }

  // Sends raw text as one message body and returns what came back.
  std::vector<json> raw(std::string_view body) {
    // Remembering the length beforehand separates the messages this body brought from the earlier
    // ones, which stay in the list.
    const std::size_t before = sent.size();
    server_.handle(body);
    return {sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()};
  }

  // Performs the whole handshake, request and then notification. The capabilities are empty, so a
  // test that needs the client to offer something sends "initialize" itself.
  void initialize(json options = nullptr) {
    json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}};
    // The key is left out entirely when no options are given, rather than being sent as null.
    if (!options.is_null()) params["initializationOptions"] = std::move(options);
    request("initialize", params);
    notify("initialized", json::object());
  }

  // The version is fixed at 1, so a test that needs another one sends the notification itself.
  void open(const std::string& uri, const std::string& text) {
    notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}});
  }

  // A change without a range replaces the whole text. The counter starts at 1, the version open()
  // sends, so the first change carries 2; it is one counter for all documents of this editor.
  void change(const std::string& uri, const std::string& text) {
    notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", ++version_}}},
                                      {"contentChanges", json::array({{{"text", text}}})}});
  }

  // Changes of `uri` by range, sent in one message, as an editor sends typing.
  void edit(const std::string& uri, const std::vector<std::pair<json, std::string>>& changes) {
    // The order of the list matters: each range counts in the text that the changes before it have
    // left, not in the text before the message.
    json list = json::array();
    for (const auto& [at, text] : changes) list.push_back({{"range", at}, {"text", text}});
    notify("textDocument/didChange",
           {{"textDocument", {{"uri", uri}, {"version", ++version_}}}, {"contentChanges", std::move(list)}});
  }

  // The code actions offered at `at` of `uri`; `context` as the editor sends it.
  json code_actions(const std::string& uri, const json& at, json context = {{"diagnostics", json::array()}}) {
    // Returns the result alone. Tests that look for an error send the request themselves, to see
    // the complete response.
    return request("textDocument/codeAction",
                   {{"textDocument", {{"uri", uri}}}, {"range", at}, {"context", std::move(context)}})["result"];
  }

  // Returns the complete response, result or error, and asks at the first character of the line.
  json hover(const std::string& uri, int line) {
    return request("textDocument/hover",
                   {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", 0}}}});
  }

  // Reads what changed, as the server does once its input is idle.
  void settle() { server_.analyse_pending(); }

  // The parameters of the last publication on `uri`; null when none was.
  json publication(const std::string& uri) const {
    // Searches from the newest message back, because a publication replaces the one before it on
    // the same URI. The method is compared first, as responses have no params to look into.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if ((*it).value("method", "") == "textDocument/publishDiagnostics" && (*it)["params"]["uri"] == uri)
        return (*it)["params"];
    }
    return nullptr;
  }

  // The diagnostics last published on `uri`; null when none were.
  json diagnostics(const std::string& uri) const {
    // Null and an empty list mean different things to the tests: null says that nothing was ever
    // published on the URI, an empty list that earlier faults were taken away.
    const json p = publication(uri);
    return p.is_null() ? p : p["diagnostics"];
  }

  // Counts every publication on the URI, including those with an empty list, so a test can tell
  // that nothing new was sent.
  std::size_t publications(const std::string& uri) const {
    std::size_t n = 0;
    for (const json& m : sent) {
      n += m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri;
    }
    return n;
  }

  LanguageServer& server() { return server_; }

  // These lists stand before the server so that they are built before it and destroyed after it,
  // since its callbacks write into them. Moving them below it would break that order.
  std::vector<json> sent;
  // One entry for each call of the reading, in order, so its size tells how often the server read
  // and its last entry what it read last.
  std::vector<std::string> readings;
  std::vector<LspSettings> settings;
  std::vector<std::string> open_paths;

 private:
  // Handled synchronously: a message is dealt with when handle() returns, but changed documents
  // wait until settle() has them read.
  LanguageServer server_;
  int last_id_ = 0;
  int version_ = 1;
};

// The whole capabilities object is compared, so a new capability has to be added here too. Change
// kind 2 means edits by range, and the absent position encoding means UTF-16.
TEST(LanguageServer, InitializeAnswersTheCapabilities) {
  Editor e;
  const json r = e.request("initialize", {{"capabilities", json::object()}});
  EXPECT_EQ(r["result"]["capabilities"],
            json::parse(R"({"textDocumentSync":{"openClose":true,"change":2,"save":{"includeText":false}},
                            "hoverProvider":true,"codeActionProvider":{"codeActionKinds":["quickfix"]}})"));
  EXPECT_EQ(r["result"]["serverInfo"]["name"], "vcost_mx");
}

// The steps build on one another: each edits the text the step before left, and what the reading
// receives shows whether the server's copy still matches the editor's.
TEST(LanguageServer, ChangesByRangeEditTheText) {
  Editor e;
  e.initialize();
  // The emoji is two UTF-16 units, e-acute one.
  e.open(kCase, "vcf\nBAD \xf0\x9f\x98\x80 x\n\xc3\xa9nd");
  e.settle();
  const struct {
    const char* what;
    std::vector<std::pair<json, std::string>> changes;
    std::string read;
    json diagnostics;
  } steps[] = {
      {"a word replaced", {{range(1, 0, 1, 3), "OK!"}}, "vcf\nOK! \xf0\x9f\x98\x80 x\n\xc3\xa9nd", json::array()},
      {"after a character beyond the basic plane",
       {{range(1, 7, 1, 8), "BAD"}},
       "vcf\nOK! \xf0\x9f\x98\x80 BAD\n\xc3\xa9nd",
       json::array({diagnostic(range(1, 0, 1, 10), "Bad line 2.")})},
      {"typing at the end of the text, one character at a time",
       {{range(2, 3, 2, 3), "\n"}, {range(3, 0, 3, 0), "B"}, {range(3, 1, 3, 1), "A"}, {range(3, 2, 3, 2), "D"}},
       "vcf\nOK! \xf0\x9f\x98\x80 BAD\n\xc3\xa9nd\nBAD",
       json::array({diagnostic(range(1, 0, 1, 10), "Bad line 2."), diagnostic(range(3, 0, 3, 3), "Bad line 4.")})},
      {"a range crossing lines, each change on the text the one before made",
       {{range(0, 3, 2, 1), " "}, {range(0, 0, 0, 1), "V"}},
       "Vcf nd\nBAD",
       json::array({diagnostic(range(1, 0, 1, 3), "Bad line 2.")})},
      {"the whole text, without a range", {}, "vcf", json::array()},
  };
  for (const auto& step : steps) {
    // An empty list of changes marks the step that sends the complete text instead.
    if (step.changes.empty()) {
      e.change(kCase, step.read);
    } else {
      e.edit(kCase, step.changes);
    }
    e.settle();
    EXPECT_EQ(e.readings.back(), step.read) << step.what;
    EXPECT_EQ(e.diagnostics(kCase), step.diagnostics) << step.what;
  }
}

// Position units are agreed once, in "initialize", and then hold in both directions: for the edits
// the server takes in and for the ranges it publishes.
TEST(LanguageServer, PositionsInUtf8WhereTheClientOffersThem) {
  const struct {
    const char* what;
    // Typed as json so that a value of the wrong kind can be sent as well; a bare string is no
    // list of encodings and counts as no offer.
    json encodings;
    bool utf8;
  } cases[] = {
      {"offered beside UTF-16", {"utf-16", "utf-8"}, true},
      {"not offered", {"utf-16", "utf-32"}, false},
      {"not a list", "utf-8", false},
  };
  for (const auto& c : cases) {
    Editor e;
    // Sent by hand because initialize() offers no capabilities. The "initialized" notification
    // follows below, once the answer has been looked at.
    const json r =
        e.request("initialize", {{"capabilities", {{"general", {{"positionEncodings", c.encodings}}}}}});
    if (c.utf8) {
      EXPECT_EQ(r["result"]["capabilities"]["positionEncoding"], "utf-8") << c.what;
    } else {
      // The key is missing rather than "utf-16", which the protocol takes as the default.
      EXPECT_FALSE(r["result"]["capabilities"].contains("positionEncoding")) << c.what;
    }
    e.notify("initialized", json::object());
    e.open(kCase, "vcf\n\xc3\xa9\xf0\x9f\x98\x80 x\n");
    // After e-acute (two bytes, one unit) and the emoji (four bytes, two units).
    const long long at = c.utf8 ? 7 : 4;
    e.edit(kCase, {{range(1, at, 1, at + 1), "BAD"}});
    e.settle();
    EXPECT_EQ(e.readings.back(), "vcf\n\xc3\xa9\xf0\x9f\x98\x80 BAD\n") << c.what;
    // The line is now three characters longer from x on, so it ends at 7 + 3 = 10 in bytes and at
    // 4 + 3 = 7 in units.
    EXPECT_EQ(e.diagnostics(kCase), json::array({diagnostic(range(1, 0, 1, c.utf8 ? 10 : 7), "Bad line 2.")}))
        << c.what << ": the line's end in the same units";
  }
}

// Follows one document from faults to none. The last line of the first text ends at unit 11
// although a CR LF follows, so the CR is not part of the range.
TEST(LanguageServer, FaultsAppearChangeAndClearAsTheTextIsEdited) {
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nBAD one\nfine\r\nBAD \xc3\xa9\xf0\x9f\x98\x80 two\r\n");
  // Opening only marks the document as waiting. The reading happens in settle(), which stands for
  // the moment when no more input is at hand.
  EXPECT_TRUE(e.server().has_pending());
  EXPECT_TRUE(e.readings.empty()) << "read only once the input is idle";
  e.settle();
  // Whole lines, their ends counted in UTF-16 units: e-acute is one, the emoji two.
  EXPECT_EQ(e.diagnostics(kCase), json::array({diagnostic(range(1, 0, 1, 7), "Bad line 2."),
                                               diagnostic(range(3, 0, 3, 11), "Bad line 4.")}));
  e.change(kCase, "vcf\nfine\nBAD");
  e.settle();
  EXPECT_EQ(e.diagnostics(kCase), json::array({diagnostic(range(2, 0, 2, 3), "Bad line 3.")}));
  e.change(kCase, "vcf\nfine\n");
  e.settle();
  // The list must be sent even though it is empty, because an editor keeps showing the old faults
  // until a new publication replaces them.
  EXPECT_EQ(e.diagnostics(kCase), json::array()) << "a mended file gets an empty list";
  EXPECT_EQ(e.readings.back(), "vcf\nfine\n");
}

TEST(LanguageServer, DiagnosticsCarryTheVersionTheyWereReadAt) {
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nEXT obs.csv 1\n");
  e.settle();
  EXPECT_EQ(e.publication(kCase)["version"], 1);
  EXPECT_FALSE(e.publication(kObs).contains("version")) << "a file on disk has no version";
  // The three changes carry versions 2, 3 and 4, and the single reading after them belongs to the
  // last.
  for (int i = 0; i < 3; ++i) e.change(kCase, "vcf\nEXT obs.csv 2\nBAD");
  e.settle();
  EXPECT_EQ(e.publication(kCase)["version"], 4) << "the version of the text read, the last of the burst";
  // Sent by hand to give a version of its own. Each document's publication carries that document's
  // version, so obs.csv gets 7 while the control file stays at 4.
  e.notify("textDocument/didOpen",
           {{"textDocument", {{"uri", kObs}, {"languageId", "csv"}, {"version", 7}, {"text", "a\nb\n"}}}});
  e.settle();
  EXPECT_EQ(e.publication(kObs)["version"], 7) << "the open text of the named file that the reading saw";
  EXPECT_EQ(e.publication(kObs)["diagnostics"].size(), 1U);
}

// A request that cannot be understood still gets its answer, an error with kInvalidParams. The
// document named is open in all but the case of the bad URI, so an unknown document is not what
// causes the error.
TEST(LanguageServer, ParamsOfTheWrongShapeAreInvalid) {
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nBAD\n");
  const json doc = {{"uri", kCase}};
  const struct {
    const char* what;
    const char* method;
    json params;
  } cases[] = {
      {"a line that is no whole number", "textDocument/hover",
       {{"textDocument", doc}, {"position", {{"line", 0.5}, {"character", 0}}}}},
      {"no character", "textDocument/hover", {{"textDocument", doc}, {"position", {{"line", 0}}}}},
      {"a URI that is no string", "textDocument/hover",
       {{"textDocument", {{"uri", 7}}}, {"position", {{"line", 0}, {"character", 0}}}}},
      {"a range without its end", "textDocument/codeAction",
       {{"textDocument", doc}, {"range", json::parse(R"({"start":{"line":0,"character":0}})")}}},
      {"a position that is a string", "textDocument/codeAction",
       {{"textDocument", doc}, {"range", json::parse(R"({"start":"0:0","end":{"line":0,"character":0}})")}}},
  };
  for (const auto& c : cases) {
    const json r = e.request(c.method, c.params);
    EXPECT_EQ(r["error"]["code"], kInvalidParams) << c.what;
  }
}

// Opening and five changes come before the input is idle, so the first five texts are replaced
// unread: one reading and one publication follow, both for "BAD 4".
TEST(LanguageServer, OnlyTheLatestTextIsRead) {
  Editor e;
  e.initialize();
  e.open(kCase, "BAD 1");
  for (int i = 0; i < 5; ++i) e.change(kCase, "vcf\nBAD " + std::to_string(i));
  e.settle();
  EXPECT_EQ(e.readings, std::vector<std::string>{"vcf\nBAD 4"});
  EXPECT_EQ(e.publications(kCase), 1U);
  EXPECT_FALSE(e.server().has_pending());
}

// A publication belongs to one URI, so one reading of the control file has to be split over the
// files its faults are in, whether or not the editor has them open.
TEST(LanguageServer, FaultsInOtherFilesArePublishedOnTheirUris) {
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nEXT obs.csv 3\nNOLINE\n");
  e.settle();
  // obs.csv is not open: the range runs to the start of the next line.
  EXPECT_EQ(e.diagnostics(kObs), json::array({diagnostic(range(2, 0, 3, 0), "Bad entry in obs.csv.")}));
  // A fault naming no line stands on the first line of the control file.
  EXPECT_EQ(e.diagnostics(kCase), json::array({diagnostic(range(0, 0, 0, 3), "No line.")}));

  // Opened, obs.csv is read from the editor's text, and the control file is read again.
  e.open(kObs, "h\nx\nrow three\n");
  e.settle();
  // Two readings in all: opening obs.csv causes the control file to be read again but is no
  // reading of obs.csv on its own, since that is no control file.
  EXPECT_EQ(e.readings.size(), 2U);
  EXPECT_EQ(e.open_paths.size(), 2U) << "the reading sees both open texts";
  EXPECT_EQ(e.diagnostics(kObs), json::array({diagnostic(range(2, 0, 2, 9), "Bad entry in obs.csv.")}));

  // Removing the line that named obs.csv ends the link between the two files. The server has to
  // remember that it published on obs.csv to send the empty list there.
  e.change(kCase, "vcf\n");
  e.settle();
  EXPECT_EQ(e.diagnostics(kObs), json::array()) << "a file that no longer has faults gets an empty list";
  EXPECT_EQ(e.diagnostics(kCase), json::array());
}

const std::string kFolder = kNativePathStyle == PathStyle::windows ? "c:/calib/" : "/calib/";

TEST(LanguageServer, AChangeToANamedFileReadsTheControlFilesThatNameIt) {
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nEXT obs.csv 2\n");
  e.open(kOther, "vcf\nREAD sched.csv\n");
  e.settle();
  ASSERT_EQ(e.readings.size(), 2U);
  const std::string sched = path_to_file_uri(kFolder + "sched.csv");
  // The types are the protocol's: 1 for created, 2 for changed, 3 for deleted.
  const auto watched = [&](const std::string& uri, int type) {
    e.notify("workspace/didChangeWatchedFiles", {{"changes", json::array({{{"uri", uri}, {"type", type}}})}});
  };
  const struct {
    const char* what;
    // Kept as a function so that the table can mix notifications of several kinds; settle()
    // follows in the loop, not in the step.
    std::function<void()> act;
    std::vector<std::string> read;  // the texts read again, in order
  } steps[] = {
      {"the named file opened", [&] { e.open(kObs, "h\nrow\n"); }, {"vcf\nEXT obs.csv 2\n"}},
      {"its text changed", [&] { e.change(kObs, "h\nrow two\n"); }, {"vcf\nEXT obs.csv 2\n"}},
      {"saved", [&] { e.notify("textDocument/didSave", {{"textDocument", {{"uri", kObs}}}}); }, {"vcf\nEXT obs.csv 2\n"}},
      {"a file no control file names", [&] { e.open(path_to_file_uri(kFolder + "notes.txt"), "x"); }, {}},
      {"closed: read from disk now", [&] { e.notify("textDocument/didClose", {{"textDocument", {{"uri", kObs}}}}); },
       {"vcf\nEXT obs.csv 2\n"}},
      {"changed on disk", [&] { watched(kObs, 2); }, {"vcf\nEXT obs.csv 2\n"}},
      {"the other's file created on disk", [&] { watched(sched, 1); }, {"vcf\nREAD sched.csv\n"}},
      {"deleted", [&] { watched(sched, 3); }, {"vcf\nREAD sched.csv\n"}},
      {"a file on disk that no control file names", [&] { watched(path_to_file_uri(kFolder + "x.csv"), 2); }, {}},
      {"an open control file changed on disk: its open text stands", [&] { watched(kCase, 2); }, {}},
  };
  for (const auto& step : steps) {
    // Only the readings after this mark belong to the step. Comparing that part of the list also
    // proves that the other control file was not read needlessly.
    const std::size_t before = e.readings.size();
    step.act();
    e.settle();
    EXPECT_EQ(std::vector<std::string>(e.readings.begin() + static_cast<std::ptrdiff_t>(before), e.readings.end()),
              step.read)
        << step.what;
  }
}

// The watchers of the registration requests the server sent, in order.
std::vector<json> registrations(const std::vector<json>& sent) {
  // Looks at the first registration of each request, and checks there that it is about watched
  // files before taking its watchers.
  std::vector<json> out;
  for (const json& m : sent) {
    if (m.value("method", "") == "client/registerCapability") {
      const json& r = m["params"]["registrations"][0];
      EXPECT_EQ(r["method"], "workspace/didChangeWatchedFiles");
      out.push_back(r["registerOptions"]["watchers"]);
    }
  }
  return out;
}

TEST(LanguageServer, TheNamedFilesAreWatchedWhereTheClientRegistersWatchers) {
  Editor e;
  // Sent by hand because the client has to say that it accepts registrations at run time;
  // initialize() says nothing of the kind.
  e.request("initialize",
            {{"capabilities", {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}}});
  e.notify("initialized", json::object());
  e.open(kCase, "vcf\nEXT obs.csv 2\nREAD sub/a[1]*.csv\n");
  e.settle();
  // Pattern characters are enclosed in brackets to lose their meaning: "[" becomes "[[]", "]"
  // becomes "[]]" and "*" becomes "[*]". Unescaped, "a[1]*.csv" would match a1.csv and not the
  // file that bears this name.
  const json watchers = json::array({{{"globPattern", kFolder + "obs.csv"}}, {{"globPattern", kFolder + "sub/a[[]1[]][*].csv"}}});
  ASSERT_EQ(registrations(e.sent), std::vector<json>{watchers}) << "a name's pattern characters stand for themselves";
  // The id is kept because taking the registration back later has to name it. The request must be
  // the last message sent at this point.
  const std::string first_id = e.sent.back()["params"]["registrations"][0]["id"];
  // The client's answer to the request is taken in silence.
  EXPECT_TRUE(e.raw(json{{"jsonrpc", "2.0"}, {"id", e.sent.back()["id"]}, {"result", nullptr}}.dump()).empty());

  // The text differs but names the same two files, so the set of watchers is unchanged and nothing
  // is sent for it.
  e.change(kCase, "vcf\nEXT obs.csv 3\nREAD sub/a[1]*.csv\n");
  e.settle();
  EXPECT_EQ(registrations(e.sent).size(), 1U) << "the same files: no new registration";

  // Without the READ line one file is left. The server registers the smaller set anew and
  // withdraws the earlier registration, as the checks below show.
  e.change(kCase, "vcf\nEXT obs.csv 3\n");
  e.settle();
  ASSERT_EQ(registrations(e.sent).size(), 2U);
  EXPECT_EQ(registrations(e.sent).back(), json::array({{{"globPattern", kFolder + "obs.csv"}}}));
  const auto unregistered = std::find_if(e.sent.begin(), e.sent.end(), [](const json& m) {
    return m.value("method", "") == "client/unregisterCapability";
  });
  ASSERT_NE(unregistered, e.sent.end());
  // "unregisterations" is how the protocol itself spells the key, so it must not be corrected.
  EXPECT_EQ((*unregistered)["params"]["unregisterations"][0]["id"], first_id);

  Editor plain;
  plain.initialize();
  plain.open(kCase, "vcf\nEXT obs.csv 2\n");
  plain.settle();
  EXPECT_TRUE(registrations(plain.sent).empty()) << "not asked of a client that does not register watchers";
}

// A publication replaces the whole list of its URI, so the faults that two control files find in
// obs.csv have to be sent together. Sent one after the other, the second list would wipe out the
// first.
TEST(LanguageServer, AFileNamedByTwoControlFilesShowsTheFaultsOfBoth) {
  Editor e;
  e.initialize();
  e.open(kCase, "EXT obs.csv 1");
  e.open(kOther, "EXT obs.csv 2");
  e.settle();
  EXPECT_EQ(e.diagnostics(kObs).size(), 2U);
  // No settle() follows: the publications are renewed while the close is handled, from what the
  // other control file's last reading found.
  e.notify("textDocument/didClose", {{"textDocument", {{"uri", kOther}}}});
  EXPECT_EQ(e.diagnostics(kObs), json::array({diagnostic(range(0, 0, 1, 0), "Bad entry in obs.csv.")}));
  EXPECT_EQ(e.diagnostics(kOther), json::array()) << "a closed file's faults are taken away";
  e.notify("textDocument/didClose", {{"textDocument", {{"uri", kCase}}}});
  // Nobody names obs.csv any more once both control files are closed, so its last fault is
  // withdrawn too.
  EXPECT_EQ(e.diagnostics(kObs), json::array());
}

TEST(LanguageServer, FaultsBeyondTheLastLineStandOnTheLastLine) {
  Editor e;
  e.initialize();
  e.open(kCase, "EXT case.vrn 9\nx");
  e.settle();
  EXPECT_EQ(e.diagnostics(kCase), json::array({diagnostic(range(1, 0, 1, 1), "Bad entry in case.vrn.")}));
}

// The fake reading writes the number of faults and its settings into the hover text, so the answer
// shows both which text was read and with which settings.
TEST(LanguageServer, HoverOnTheFirstLineOfAControlFile) {
  Editor e;
  e.initialize({{"vcost_mx", {{"runtime", 10}, {"agents", 8}, {"rate", 0.5}}}});
  e.open(kCase, "vcf\nBAD\n");
  // Asked before the input was idle: the latest text is read first.
  const json h = e.hover(kCase, 0);
  EXPECT_EQ(h["result"]["contents"],
            json({{"kind", "markdown"}, {"value", "1 faults; runtime 10, agents 8, rate 0.5, itn_override -"}}));
  EXPECT_EQ(h["result"]["range"], range(0, 0, 0, 3));
  EXPECT_EQ(e.diagnostics(kCase).size(), 1U);
  // A question without an answer gets a null result, not an error. Errors are kept for params of
  // the wrong shape, as in the last two checks.
  EXPECT_TRUE(e.hover(kCase, 1)["result"].is_null()) << "only the first line";
  EXPECT_TRUE(e.hover(kObs, 0)["result"].is_null()) << "a document that is not open";
  e.open(kObs, "x");
  EXPECT_TRUE(e.hover(kObs, 0)["result"].is_null()) << "not a control file";
  EXPECT_EQ(e.request("textDocument/hover", {{"position", {{"line", 0}}}})["error"]["code"], kInvalidParams);
  EXPECT_EQ(e.request("textDocument/hover", json::array())["error"]["code"], kInvalidParams);
}

// Settings may arrive bare or under the "vcost_mx" key; the first message here uses the one form
// and the second the other.
TEST(LanguageServer, SettingsFromInitializationAndConfiguration) {
  Editor e;
  e.initialize({{"runtime", 10}, {"agents", 8}});
  e.open(kCase, "vcf");
  e.settle();
  ASSERT_EQ(e.settings.size(), 1U);
  // Values that were not sent stay empty, so the reading can tell a setting that is absent from
  // one that is 0, such as the rate in the next message.
  EXPECT_EQ(e.settings.back(), (LspSettings{10.0, 8, std::nullopt, std::nullopt}));
  e.notify("workspace/didChangeConfiguration",
           {{"settings", {{"vcost_mx", {{"runtime", 2.5}, {"agents", 4}, {"rate", 0}, {"itn_override", 3}}}}}});
  e.settle();
  ASSERT_EQ(e.settings.size(), 2U) << "a change of settings reads every control file again";
  EXPECT_EQ(e.settings.back(), (LspSettings{2.5, 4, 0.0, 3}));
  // The same settings again, or settings of other tools: nothing to read.
  e.notify("workspace/didChangeConfiguration", {{"settings", {{"vcost_mx", {{"runtime", 2.5}, {"agents", 4}, {"rate", 0}, {"itn_override", 3}}}}}});
  // Settings without any of the server's own keys are no settings for it. They must not be taken
  // as all empty, which would reset the values and cause a reading.
  e.notify("workspace/didChangeConfiguration", {{"settings", {{"other", {{"x", 1}}}}}});
  e.notify("workspace/didChangeConfiguration", {{"settings", nullptr}});
  e.settle();
  EXPECT_EQ(e.settings.size(), 2U);
}

TEST(LanguageServer, SettingsReadFromJson) {
  const struct {
    const char* json_text;
    // Two kinds of empty are kept apart: nullopt means that the JSON holds nothing meant for this
    // server, while an LspSettings without values means that its section was there but gave
    // nothing usable.
    std::optional<LspSettings> settings;
  } cases[] = {
      {R"({"vcost_mx":{"runtime":10,"agents":8,"rate":0.5,"itn_override":2}})", LspSettings{10.0, 8, 0.5, 2}},
      {R"({"runtime":"10","agents":"8","rate":"1e-1"})", LspSettings{10.0, 8, 0.1, std::nullopt}},
      {R"({"vcost_mx":{"runtime":null,"agents":null,"path":""}})", LspSettings{}},
      {R"({"vcost_mx":{"runtime":"ten","agents":8.5,"rate":[],"itn_override":1e12}})", LspSettings{}},
      {R"({"vcost_mx":{"runtime":-1,"agents":0,"rate":-2}})", LspSettings{-1.0, 0, -2.0, std::nullopt}},
      {R"({"agents":4.0})", LspSettings{std::nullopt, 4, std::nullopt, std::nullopt}},
      {R"({"vcost_mx":{"runtime":10,"itnOverride":5}})", LspSettings{10.0, std::nullopt, std::nullopt, 5}},
      {R"({"itnOverride":"6"})", LspSettings{std::nullopt, std::nullopt, std::nullopt, 6}},
      {R"({"vcost_mx":{"itn_override":2,"itnOverride":5}})", LspSettings{std::nullopt, std::nullopt, std::nullopt, 2}},
      {R"({"vcost_mx":5,"rate":1})", LspSettings{std::nullopt, std::nullopt, 1.0, std::nullopt}},
      {R"({"other":1})", std::nullopt},
      {R"([1,2])", std::nullopt},
      {R"(null)", std::nullopt},
  };
  // Ranges are not checked at this stage: -1 and 0 come through as given. Where both spellings are
  // present, itn_override wins over itnOverride, and a "vcost_mx" that is no object leaves the
  // outer keys to be read.
  for (const auto& c : cases) {
    EXPECT_EQ(settings_from_json(json::parse(c.json_text)), c.settings) << c.json_text;
  }
}

// The answer depends on how much of a message can be understood. Without a usable id the error
// goes out with id null, with one it repeats the id, and a notification gets no response however
// bad it is.
TEST(LanguageServer, BadMessagesAreAnsweredAndServingGoesOn) {
  const struct {
    const char* body;
    json id;    // of the error response; nothing sent when discarded
    // A value of -1 means that no response is due but a log message is, as for document
    // notifications that cannot be carried out. Closing a document that is not open and saving
    // without naming one are passed over in silence.
    int code;   // 0: nothing is sent back
  } cases[] = {
      {"{", nullptr, kParseError},
      {"", nullptr, kParseError},
      {"\xff\xfe{}", nullptr, kParseError},
      {"[]", nullptr, kInvalidRequest},
      {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"shutdown\"}]", nullptr, kInvalidRequest},
      {"42", nullptr, kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})", nullptr, kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"shutdown"})", nullptr, kInvalidRequest},
      {R"({"jsonrpc":"1.0","id":7,"method":"shutdown"})", 7, kInvalidRequest},
      {R"({"id":7,"method":"shutdown"})", 7, kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":8})", 8, kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":"x","method":42})", "x", kInvalidRequest},
      {R"({"jsonrpc":"2.0","id":9,"method":"textDocument/definition","params":{}})", 9, kMethodNotFound},
      {R"({"jsonrpc":"2.0","id":"s","method":"$/unknown"})", "s", kMethodNotFound},
      {R"({"jsonrpc":"2.0","id":10,"method":"initialize"})", 10, kInvalidRequest},
      {R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":3}})", nullptr, 0},
      {R"({"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"off"}})", nullptr, 0},
      {R"({"jsonrpc":"2.0","method":"unknown/notification"})", nullptr, 0},
      {R"({"jsonrpc":"2.0","id":5,"result":{}})", nullptr, 0},
      {R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":7}}})", nullptr, -1},
      {R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":[1]})", nullptr, -1},
      {R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///nowhere.vrn"},
          "contentChanges":[{"text":"BAD"}]}})", nullptr, -1},
      {R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":"x"})", nullptr, -1},
      {R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///nowhere.vrn"}}})",
       nullptr, 0},
      {R"({"jsonrpc":"2.0","method":"textDocument/didSave","params":{}})", nullptr, 0},
  };
  // All bodies go to the same server with a document open, so a bad message that damaged its state
  // would show in a later case or in the hover at the end.
  Editor e;
  e.initialize();
  e.open(kCase, "vcf\nBAD\n");
  for (const auto& c : cases) {
    // raw() passes the body on unchanged. Several bodies are no JSON at all and could not be sent
    // through request() or notify().
    const std::vector<json> back = e.raw(c.body);
    if (c.code == 0) {
      EXPECT_TRUE(back.empty()) << c.body;
    } else if (c.code == -1) {
      // Ignored, with a line in the editor's log.
      ASSERT_EQ(back.size(), 1U) << c.body;
      EXPECT_EQ(back[0]["method"], "window/logMessage") << c.body;
    } else {
      ASSERT_EQ(back.size(), 1U) << c.body;
      EXPECT_EQ(back[0]["id"], c.id) << c.body;
      EXPECT_EQ(back[0]["error"]["code"], c.code) << c.body;
    }
  }
  // Still serving, with the document as it was.
  EXPECT_EQ(e.hover(kCase, 0)["result"]["contents"]["value"].get<std::string>().substr(0, 8), "1 faults");
}

// Such a notification must leave both the server's text and its list of waiting documents alone,
// so one reading of "BAD" is all there is at the end.
TEST(LanguageServer, EditsTheServerCannotApplyAndDocumentsItDoesNotRead) {
  Editor e;
  e.initialize();
  e.open(kCase, "BAD");
  e.settle();
  // No change, or a change whose range is no range: nothing to read.
  e.notify("textDocument/didChange", {{"textDocument", {{"uri", kCase}, {"version", 3}}}, {"contentChanges", json::array()}});
  // The start and end are plain numbers where positions are due. Taking the change for one without
  // a range would replace the whole text by "ok".
  e.notify("textDocument/didChange",
           {{"textDocument", {{"uri", kCase}, {"version", 4}}},
            {"contentChanges", json::array({{{"range", {{"start", 0}, {"end", 3}}}, {"text", "ok"}}})}});
  // This one lacks the version of the document and is not applied either.
  e.notify("textDocument/didChange", {{"textDocument", {{"uri", kCase}}}, {"contentChanges", json::array({{{"text", "ok"}}})}});
  e.settle();
  EXPECT_EQ(e.readings, std::vector<std::string>{"BAD"});
  // Not files, or not control files: kept, not read.
  e.open("untitled:Untitled-1.vrn", "BAD");
  // It has the same path as the control file but another scheme, so it is no file on disk and must
  // not be mistaken for the document that is open.
  e.open("git:/calib/case.vrn?%7B%7D", "BAD");
  e.open(path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/notes.txt" : "/calib/notes.txt"), "BAD");
  e.settle();
  EXPECT_EQ(e.publications("untitled:Untitled-1.vrn"), 0U);
  EXPECT_EQ(e.publications("git:/calib/case.vrn?%7B%7D"), 0U);
  EXPECT_EQ(e.readings.size(), 1U) << "only the control file, and only once: it names none of them";
}

// An exception from the reading must neither end the server nor clear what the editor shows: the
// faults of the last good reading stay until another one succeeds.
TEST(LanguageServer, AFailedReadingLeavesTheDiagnosticsAsTheyWere) {
  Editor e;
  e.initialize();
  e.open(kCase, "BAD");
  e.settle();
  const std::size_t before = e.publications(kCase);
  e.change(kCase, "THROW");
  // A message handled in between does not bring about the waiting reading, so the failure falls
  // into settle() below, where the messages are counted.
  const std::vector<json> back = e.raw("{\"jsonrpc\":\"2.0\",\"method\":\"initialized\"}");
  EXPECT_TRUE(back.empty());
  const std::size_t sent = e.sent.size();
  e.settle();
  // Exactly one message comes of it, the line in the log, so no empty or partial publication went
  // out beside it.
  ASSERT_EQ(e.sent.size(), sent + 1);
  EXPECT_EQ(e.sent.back()["method"], "window/logMessage");
  EXPECT_EQ(e.publications(kCase), before);
  // The next change is read as usual, which shows that the failed document was not given up.
  e.change(kCase, "fine");
  e.settle();
  EXPECT_EQ(e.diagnostics(kCase), json::array());
}

// The server is driven directly here because Editor does not keep the path a reading receives, and
// the path is what has to come through byte for byte.
TEST(LanguageServer, NamesThatAreNotUtf8) {
  // A file name escaped in the URI as bytes that are no UTF-8, and a message
  // quoting such bytes from a file: kept as paths, sent with U+FFFD.
  std::vector<std::string> paths;
  // Each body is parsed as it is sent, and the parser throws on bytes that are no UTF-8, so this
  // list also proves that the messages are valid.
  std::vector<json> sent;
  LanguageServer server(
      [&paths](const DocumentInput& in) {
        paths.push_back(in.path);
        return DocumentAnalysis{{{"Unknown group \"h\xefk\".", 1, "obs\xff.csv"}}, "h\xefk"};
      },
      [&sent](std::string_view body) { sent.push_back(json::parse(body)); });
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  server.handle(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":
      {"uri":"file:///calib/na%EFme.vrn","languageId":"vorn","version":1,"text":"vcf"}}})");
  server.analyse_pending();
  ASSERT_EQ(paths.size(), 1U);
  // %EF is turned into the single byte it stands for. Replacing it at this point would give the
  // name of a different file.
  EXPECT_EQ(paths[0], "/calib/na\xefme.vrn");
  // The first of the three answers "initialize" and the last is the publication on the file that
  // the fault names.
  ASSERT_EQ(sent.size(), 3U);
  // A URI can carry any byte in escaped form, so the name survives as %FF. The message is JSON
  // text and cannot, so there the byte becomes U+FFFD, three bytes in UTF-8.
  EXPECT_EQ(sent[2]["params"]["uri"], "file:///calib/obs%FF.csv");
  EXPECT_EQ(sent[2]["params"]["diagnostics"][0]["message"], "Unknown group \"h\xef\xbf\xbdk\".");
  server.handle(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":
      {"uri":"file:///calib/na%EFme.vrn"},"position":{"line":0,"character":0}}})");
  EXPECT_EQ(sent.back()["result"]["contents"]["value"], "h\xef\xbf\xbdk");
}

// Goes through the states in order: before "initialize", serving, after "shutdown", and "exit".
// Requests at the wrong time get an error, while document notifications are dropped without one.
TEST(LanguageServer, LifecycleBeforeInitializeAndAfterShutdown) {
  Editor e;
  EXPECT_EQ(e.request("textDocument/hover", json::object())["error"]["code"], kServerNotInitialized);
  EXPECT_EQ(e.request("shutdown", nullptr)["error"]["code"], kServerNotInitialized);
  e.open(kCase, "BAD");  // dropped before initialize
  e.initialize();
  // The document opened too early was not put aside for later: nothing waits even after the
  // handshake.
  EXPECT_FALSE(e.server().has_pending());
  EXPECT_EQ(e.request("initialize", json::object())["error"]["code"], kInvalidRequest);
  // The status depends on whether "shutdown" was asked for, so it is 1 up to that request and 0
  // afterwards.
  EXPECT_EQ(e.server().exit_status(), 1) << "exit now would be without shutdown";
  EXPECT_TRUE(e.request("shutdown", nullptr)["result"].is_null());
  EXPECT_EQ(e.server().exit_status(), 0);
  EXPECT_EQ(e.request("textDocument/hover", json::object())["error"]["code"], kInvalidRequest);
  e.open(kCase, "BAD");  // dropped after shutdown
  EXPECT_FALSE(e.server().has_pending());
  // Shutdown alone does not end the process; only the "exit" notification sets this flag.
  EXPECT_FALSE(e.server().exit_requested());
  e.notify("exit", nullptr);
  EXPECT_TRUE(e.server().exit_requested());
}

// A reading that gives what a test hands it.
Analyse reading(DocumentAnalysis analysis) {
  // The analysis is moved into the function once and copied out at each call, so it can be read
  // any number of times and the test may change its own copy afterwards.
  return [analysis = std::move(analysis)](const DocumentInput&) { return analysis; };
}

// The empty string for FR01 stands for a code that has no entry on the page, so the tests see what
// becomes of a diagnostic without a link.
CodeLink page_link() {
  return [](std::string_view code) { return code == "FR01" ? std::string() : "file:///docs/faults.md#" + std::string(code); };
}

// Findings count lines and columns from 1 with the last column included, and an empty file name
// means the control file itself. The test follows them into ranges, with the faults published
// ahead of the warnings.
TEST(LanguageServer, FindingsAreDiagnosticsWithTheirRangesCodesAndSeverities) {
  DocumentAnalysis a;
  // h, e-acute (two bytes, one unit), an emoji (four bytes, two units), a blank: "hkk" begins at unit 5.
  a.faults.push_back({"Unknown group.", 3, "", "PD06", Columns{5, 7}, {}});
  a.faults.push_back({"Too few entries.", 2, "", "FR06", std::nullopt, {}});
  // No line is given, so the finding has to be placed somewhere: it covers the first line, units 0
  // to 3 of "vcf".
  a.faults.push_back({"Cannot open.", std::nullopt, "", "FR01", std::nullopt, {}});
  a.faults.push_back({"Bad row.", 2, "obs.csv", "OB07", Columns{3, 4}, {}});
  a.warnings.push_back({"NPARGP is 4.", 2, "", "WC01", Columns{7, 7}, {}});
  // The analysis is copied at this point, so clearing its warnings further down changes nothing
  // for this editor.
  Editor e(reading(a), page_link());
  e.initialize();
  e.open(kCase, "vcf\n14 24 4 0 2\nh\xc3\xa9\xf0\x9f\x98\x80 hkk\n");
  e.settle();
  // Builds the full diagnostic with its code. The link is left out for FR01, as the server is
  // expected to omit the key rather than send an empty address.
  const auto d = [](json r, int severity, const char* code, const char* message) {
    json j = {{"range", std::move(r)}, {"severity", severity}, {"source", "vcost_mx"}, {"message", message}, {"code", code}};
    if (std::string_view(code) != "FR01") j["codeDescription"] = {{"href", std::string("file:///docs/faults.md#") + code}};
    return j;
  };
  EXPECT_EQ(e.diagnostics(kCase),
            json::array({d(range(2, 5, 2, 8), 1, "PD06", "Unknown group."),
                         d(range(1, 0, 1, 11), 1, "FR06", "Too few entries."),
                         d(range(0, 0, 0, 3), 1, "FR01", "Cannot open."),
                         d(range(1, 6, 1, 7), 2, "WC01", "NPARGP is 4.")}))
      << "faults are errors, warnings warnings; a code the page lacks has no link; no line: the first";
  // A file that is not open: a column counts one unit, until its text is known.
  EXPECT_EQ(e.diagnostics(kObs), json::array({d(range(1, 2, 1, 4), 1, "OB07", "Bad row.")}));
  // With the text at hand the columns are counted in it. Characters 3 and 4 are the two x, which
  // follow the emoji's two units and e-acute's one, so the range moves from 2 to 4 to 3 to 5.
  e.open(kObs, "h\n\xf0\x9f\x98\x80\xc3\xa9xx\n");
  e.settle();
  EXPECT_EQ(e.diagnostics(kObs), json::array({d(range(1, 3, 1, 5), 1, "OB07", "Bad row.")}));

  // Without a link for codes: the code alone.
  a.warnings.clear();
  Editor plain(reading(a));
  plain.initialize();
  plain.open(kCase, "vcf\n");
  plain.settle();
  EXPECT_EQ(plain.diagnostics(kCase)[0]["code"], "PD06");
  EXPECT_FALSE(plain.diagnostics(kCase)[0].contains("codeDescription"));
}

// A finding can point to further places, each with a message of its own. They are sent inside the
// one diagnostic and do not become diagnostics themselves.
TEST(LanguageServer, PlacesElsewhereAreTheDiagnosticsRelatedInformation) {
  DocumentAnalysis a;
  DocumentFault w{"NPARGP is 2.", 2, "", "WC01", Columns{7, 7}, {}};
  // No file and no columns: the place is the whole third line of the control file. It is 21 units
  // long, two for the emoji, one for the blank and 18 for "* parameter groups".
  w.related.push_back({"", 3, std::nullopt, "The parameter groups section holds 3 lines."});
  // obs.csv is not open, so its columns 2 to 3 are taken as units 1 to 3.
  w.related.push_back({"obs.csv", 2, Columns{2, 3}, "Named here."});
  a.warnings.push_back(w);
  Editor e(reading(a));
  e.initialize();
  e.open(kCase, "vcf\n14 24 2 0 2\n\xf0\x9f\x98\x80 * parameter groups\n");
  e.settle();
  const json d = e.diagnostics(kCase);
  ASSERT_EQ(d.size(), 1U);
  EXPECT_EQ(d[0]["relatedInformation"],
            json::array({{{"location", {{"uri", kCase}, {"range", range(2, 0, 2, 21)}}},
                          {"message", "The parameter groups section holds 3 lines."}},
                         {{"location", {{"uri", kObs}, {"range", range(1, 1, 1, 3)}}}, {"message", "Named here."}}}))
      << "the whole header line, in UTF-16 units; a file not open: a column one unit";
}

// A fix belongs to a finding and is offered when the requested range touches that finding or the
// editor lists its diagnostic. Edits use the same counting as findings, from 1 with the last
// column included.
TEST(LanguageServer, QuickFixesForTheDiagnosticsAtARange) {
  DocumentAnalysis a;
  a.warnings.push_back(
      {"NPARGP is 4.", 2, "", "WC01", Columns{7, 7}, {{"Set NPARGP to 3", true, {{"", 2, 7, 7, "3"}}}}});
  // The second fix changes two files at once. In both its edits the last column is one below the
  // first, so text is inserted and nothing replaced: "x " goes in after "vcf", at unit 3 of the
  // first line.
  a.faults.push_back({"Bad group.", 2, "obs.csv", "OB03", Columns{3, 5},
                      {{"Change \"hed\" to \"head\"", false, {{"obs.csv", 2, 3, 5, "head"}}},
                       {"Add NOBSGP", false, {{"", 1, 4, 3, "x "}, {"obs.csv", 1, 2, 1, "y"}}}}});
  a.faults.push_back({"No fix.", 3, "", "PD06", Columns{1, 2}, {}});
  Editor e(reading(a));
  e.initialize();
  e.open(kCase, "vcf\n14 24 4 0 2\nab\n");
  // The count covers units 6 to 7, and a cursor at 7 touches its end, so the fix is offered there
  // as well.
  const json at_count = range(1, 7, 1, 7);  // the cursor just after the count
  // Asked before the input was idle: the latest text is read first.
  const json actions = e.code_actions(kCase, at_count);
  // Second in the list because the fault without a fix comes before the warnings.
  const json warning = e.diagnostics(kCase)[1];
  ASSERT_EQ(warning["code"], "WC01");
  // The action repeats the complete diagnostic it mends, which lets the editor link the two.
  // Column 7 becomes the range from unit 6 to 7.
  const json set_count = {{"title", "Set NPARGP to 3"},
                          {"kind", "quickfix"},
                          {"isPreferred", true},
                          {"diagnostics", json::array({warning})},
                          {"edit", {{"changes", {{kCase, json::array({{{"range", range(1, 6, 1, 7)}, {"newText", "3"}}})}}}}}};
  EXPECT_EQ(actions, json::array({set_count}));

  // Each row changes one part of the request. The diagnostic being listed is enough even on
  // another line, but a list of kinds without "quickfix" rules the fix out in spite of that.
  const struct {
    const char* what;
    json at;
    json context;
    std::size_t offered;
  } cases[] = {
      {"another line, nothing listed", range(2, 0, 2, 1), {{"diagnostics", json::array()}}, 0},
      {"another line, the diagnostic listed", range(0, 0, 0, 0), {{"diagnostics", json::array({warning})}}, 1},
      {"quick fixes asked for", at_count, {{"diagnostics", json::array()}, {"only", {"quickfix"}}}, 1},
      {"only other kinds asked for", at_count, {{"diagnostics", json::array({warning})}, {"only", {"refactor", "source"}}}, 0},
      {"no context", at_count, nullptr, 1},
  };
  for (const auto& c : cases) {
    json params = {{"textDocument", {{"uri", kCase}}}, {"range", c.at}};
    if (!c.context.is_null()) params["context"] = c.context;
    const json r = e.request("textDocument/codeAction", params);
    // An ASSERT, since reading the size of a missing result would be pointless; an error response
    // ends the test here.
    ASSERT_TRUE(r.contains("result")) << c.what;
    EXPECT_EQ(r["result"].size(), c.offered) << c.what;
  }

  // The fault of obs.csv, which is not open: its fixes, each edit on the URI
  // of the file it changes, an insertion an empty range.
  const json fixes = e.code_actions(kObs, range(1, 0, 1, 9));
  ASSERT_EQ(fixes.size(), 2U);
  EXPECT_EQ(fixes[0]["title"], "Change \"hed\" to \"head\"");
  EXPECT_EQ(fixes[0]["isPreferred"], false);
  EXPECT_EQ(fixes[0]["edit"]["changes"],
            json({{kObs, json::array({{{"range", range(1, 2, 1, 5)}, {"newText", "head"}}})}}));
  // The edits are grouped by URI, so one action can change both documents.
  EXPECT_EQ(fixes[1]["edit"]["changes"],
            json({{kCase, json::array({{{"range", range(0, 3, 0, 3)}, {"newText", "x "}}})},
                  {kObs, json::array({{{"range", range(0, 1, 0, 1)}, {"newText", "y"}}})}}));
  // Opened, its edits are made on its text.
  e.open(kObs, "h\n\xf0\x9f\x98\x80,hed\n");
  // Counted in the open text "\xf0\x9f\x98\x80,hed", columns 3 to 5 start after the emoji's two
  // units and the comma, at unit 3. The newly opened text is read before the answer is given.
  const json opened = e.code_actions(kObs, range(1, 0, 1, 9));
  ASSERT_EQ(opened.size(), 2U);
  EXPECT_EQ(opened[0]["edit"]["changes"][kObs][0]["range"], range(1, 3, 1, 6)) << "after a pair of units";

  // There is a fault on this line, so the empty list comes from its having no fix and not from the
  // range missing it.
  EXPECT_EQ(e.code_actions(kCase, range(2, 0, 2, 2)), json::array()) << "a finding without fixes";
  EXPECT_EQ(e.code_actions(kOther, range(0, 0, 0, 0)), json::array()) << "a document with no findings";
  EXPECT_EQ(e.request("textDocument/codeAction", {{"textDocument", {{"uri", kCase}}}})["error"]["code"], kInvalidParams);
  // Here the range is present but its ends are numbers and not positions, which counts as invalid
  // just like a missing range.
  EXPECT_EQ(e.request("textDocument/codeAction",
                      {{"textDocument", {{"uri", kCase}}}, {"range", {{"start", 1}, {"end", 2}}}})["error"]["code"],
            kInvalidParams);
}

// Opened as binary so that the line ends arrive as they are in the file. A file that cannot be
// opened gives an empty text, which then fails in replaced().
std::string example(const std::string& name) {
  std::ifstream in(std::string(VCOST_TEST_DATA_DIR) + "/../examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `text` with the edits of one file made: each on one line, its range in
// UTF-16 units, as an editor makes them (the last first).
std::string edited(std::string text, const json& edits) {
  // The edits all count in the text as it was before any of them. Making them from the last to the
  // first keeps those numbers right, since a replacement moves only what comes after it.
  std::vector<json> sorted(edits.begin(), edits.end());
  std::sort(sorted.begin(), sorted.end(), [](const json& x, const json& y) {
    return std::pair(x["range"]["start"]["line"], x["range"]["start"]["character"]) >
           std::pair(y["range"]["start"]["line"], y["range"]["start"]["character"]);
  });
  for (const json& e : sorted) {
    const json& start = e["range"]["start"];
    const json& end = e["range"]["end"];
    // Both ends are looked up from the start of one line, so an edit across lines would be made in
    // the wrong place.
    EXPECT_EQ(start["line"], end["line"]);
    std::size_t at = 0;
    for (long long n = start["line"].get<long long>(); n > 0; --n) at = text.find('\n', at) + 1;
    // The byte at which the line's UTF-16 unit `units` begins.
    const auto byte_of = [&](long long units) {
      std::size_t i = at;
      // Stops at the LF or the end of the text, so a unit beyond the line gives the line's end. A
      // unit inside a surrogate pair takes the count below zero and ends after the pair.
      while (units > 0 && i < text.size() && text[i] != '\n') {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: from 0xF0 on a character has four bytes and two units,
        // otherwise it counts one unit. After e-acute and an emoji, for instance, unit 3 is byte
        // 6.
        units -= c >= 0xF0 ? 2 : 1;
        i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      }
      return i;
    };
    // Both offsets are found before the text is changed; looking for the end after the replacement
    // would count in the new characters.
    const std::size_t first = byte_of(start["character"]);
    const std::size_t last = byte_of(end["character"]);
    text.replace(first, last - first, e["newText"].get<std::string>());
  }
  return text;
}

// Replaces the first occurrence only. If the passage is missing the test is marked as failed and
// the text comes back unchanged, so an altered example file shows up here by name.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The reading of the tool itself, as `vcost_mx --lsp` serves it: the
// diagnostic that a change to a clean file brings, and its quick fix, which
// makes the file read clean again.
TEST(LanguageServer, FindingsOfTheToolsReading) {
  // The example has to read without any finding as it stands, because each mended file is expected
  // to end with an empty list.
  const std::string clean = example("estimation.vrn");
  // Kept exactly as it stands in the example, blanks included: replaced() looks for it literally,
  // and the expected columns depend on the blanks.
  const std::string hk2 = "hk2   log    factor 8.0     0.01  1000.0  hk    1.0 0.0";
  const struct {
    // Each case spoils one line of the clean file. The bad entry "hkk" starts at unit 42; where
    // e-acute and an emoji take the place of "hk" at the start of the line, three units stand for
    // two and it starts at 43.
    const char* what;
    std::string text;
    json range;
    int severity;
    const char* code;
    // Without a fix the case expects an empty list of actions, not merely one lacking a title.
    const char* fix;  // its preferred or only quick fix; nullptr: none
    bool preferred;
  } cases[] = {
      {"a count its section does not bear out: a warning on the count",
       replaced(clean, "\n14 24 3 0 2\n", "\n14 24 2 0 2\n"), range(3, 6, 3, 7), 2, "WC01", "Set NPARGP to 3", true},
      {"a fault on its entry",
       replaced(clean, hk2, "hk2   log    factor 8.0     0.01  1000.0  hkk   1.0 0.0"), range(16, 42, 16, 45), 1, "PD06",
       "Change \"hkk\" to \"hk\"", false},
      {"the entry after characters of two bytes and of two UTF-16 units",
       replaced(clean, hk2, "\xc3\xa9\xf0\x9f\x98\x80" "2   log    factor 8.0     0.01  1000.0  hkk   1.0 0.0"),
       range(16, 43, 16, 46), 1, "PD06", "Change \"hkk\" to \"hk\"", false},
      {"a fault of the whole line",
       replaced(clean, "hk3   log    factor 3.2     0.01  1000.0  hk    1.0 0.0", "hk3   log    factor 3.2"),
       range(17, 0, 17, 23), 1, "FR06", nullptr, false},
  };
  for (const auto& c : cases) {
    // A new editor for each case, so no text or finding is carried over from the one before.
    Editor e(analyse_control_file, page_link());
    e.initialize();
    e.open(kCase, c.text);
    e.settle();
    const json diagnostics = e.diagnostics(kCase);
    json found;
    // Searched by code, because a spoiled line may bring other findings too, and the position in
    // the list is not what is tested.
    for (const json& d : diagnostics) {
      if (d["code"] == c.code) found = d;
    }
    // Stops the whole test when the finding is absent, as the checks after it would look into
    // null. The diagnostics that did come are printed with the failure.
    ASSERT_FALSE(found.is_null()) << c.what << ": " << diagnostics;
    EXPECT_EQ(found["range"], c.range) << c.what;
    EXPECT_EQ(found["severity"], c.severity) << c.what;
    EXPECT_EQ(found["codeDescription"]["href"], std::string("file:///docs/faults.md#") + c.code) << c.what;
    const json actions = e.code_actions(kCase, c.range);
    if (c.fix == nullptr) {
      EXPECT_EQ(actions, json::array()) << c.what;
      continue;
    }
    // One action exactly: the range asked for is the finding's own, so a second action would mean
    // that another finding there offers a fix as well.
    ASSERT_EQ(actions.size(), 1U) << c.what << ": " << actions;
    EXPECT_EQ(actions[0]["title"], c.fix) << c.what;
    EXPECT_EQ(actions[0]["isPreferred"], c.preferred) << c.what;
    EXPECT_EQ(actions[0]["diagnostics"], json::array({found})) << c.what;
    const json& edits = actions[0]["edit"]["changes"][kCase];
    ASSERT_EQ(edits.size(), 1U) << c.what;
    EXPECT_EQ(edits[0]["range"], c.range) << c.what << ": the edit replaces the entry, no more";
    // The edit is made by the test's own edited(), which counts units independently of the server.
    // A range that is wrong in the same way on both sides of the server's code would therefore
    // leave a file that does not read clean.
    e.change(kCase, edited(c.text, edits));
    e.settle();
    EXPECT_EQ(e.diagnostics(kCase), json::array()) << c.what << ": the fix mends the file";
  }
}

}  // namespace
}  // namespace vcost::lsp
