// Navigation in the language server, driven through JSON messages with the
// real reading of a control file's outline: symbols, definitions,
// references, workspace symbols and completion, with their ranges in UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/document_navigation.h"
#include "lsp/server.h"
#include "lsp/uri.h"

namespace vcost::lsp {
namespace {

using nlohmann::json;

// The path must be absolute in the style of the platform the test runs on, since the server turns
// the URI back into a native path.
const std::string kCase = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/case.vrn" : "/calib/case.vrn");
const std::string kOther = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/b.vrn" : "/calib/b.vrn");
// The same text is opened under this name to show that the extension, not the content, makes a
// control file.
const std::string kNotes = path_to_file_uri(kNativePathStyle == PathStyle::windows ? "c:/calib/notes.txt" : "/calib/notes.txt");

// Lines counted from 0, as the protocol counts them.
const std::string kText =
    "vcf\n"                                                        // 0
    "* control data\n"                                             // 1
    "norestart estimation\n"                                       // 2
    "* parameter groups\n"                                         // 3
    "hk  relative 0.01 0.0 switch 2.0 parabolic\n"                // 4
    "* parameter data\n"                                           // 5
    "hk1  log factor 1.0 0.1 10.0 HK 1.0 0.0\n"                    // 6
    "p\xF0\x9F\x98\x80  none factor 1.0 0.1 10.0 hk 1.0 0.0\n"     // 7: a name with a character of four bytes
    "* observation groups\n"                                       // 8
    "heads\n"                                                      // 9
    "* observation data\n"                                         // 10
    "h01  1.0 1.0 heads\n"                                         // 11
    "* prior information\n"                                        // 12
    "pi1  1.0 * log(hk1) = 0.0 1.0 heads\n";                       // 13

json range(long long l0, long long c0, long long l1, long long c1) {
  return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

json location(const std::string& uri, json r) { return {{"uri", uri}, {"range", std::move(r)}}; }

// Plays the client in the same process: messages go straight into the server's handle, and what
// the server sends back is parsed and kept in sent_. The analysis it is given finds no faults, so
// the tests depend on navigation alone. The server's callback holds this object's address, so an
// Editor must not be copied or moved.
class Editor {
 public:
  explicit Editor(bool navigation = true, json client_capabilities = json::object())
      : server_([](const DocumentInput&) { return DocumentAnalysis{}; },
                [this](std::string_view body) { sent_.push_back(json::parse(body)); }) {
    // Must come before the initialize request, whose answer announces the navigation features only
    // when a navigation is set.
    if (navigation) server_.set_navigation(navigate_control_file);
    capabilities = request("initialize", {{"capabilities", std::move(client_capabilities)}})["result"]["capabilities"];
  }

  // Sends a request under a fresh id and returns a copy of the whole response, so that callers can
  // look at either its result or its error. The answer has to be in sent_ by the time handle
  // returns; nothing here waits for it.
  json request(const std::string& method, json params) {
    const int id = ++last_id_;
    server_.handle(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}.dump());
    for (const json& m : sent_) {
      // Notifications carry no id, and reading a missing key of a const json value is undefined,
      // so contains has to be asked first. Earlier responses stay in sent_ and are told apart by
      // their ids.
      if (m.contains("id") && m["id"] == id) return m;
    }
    // The test is marked as failed but runs on with a null response.
    ADD_FAILURE() << "no response to " << method;
    return nullptr;
  }

  // A notification: it has no id, so no response is looked for.
  void open(const std::string& uri, const std::string& text) {
    server_.handle(json{{"jsonrpc", "2.0"},
                        {"method", "textDocument/didOpen"},
                        {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}}}}
                       .dump());
  }

  // The change gives a text without a range, which in the protocol replaces the whole document.
  // The version is fixed at 2, one above that of open, so a second change of the same document
  // would repeat it.
  void change(const std::string& uri, const std::string& text) {
    server_.handle(json{{"jsonrpc", "2.0"},
                        {"method", "textDocument/didChange"},
                        {"params",
                         {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", {{{"text", text}}}}}}}
                       .dump());
  }

  // Sends a request about a position and returns its result alone. The default for extra is a null
  // json, which is_object skips; an object is merged into the parameters, as the references
  // requests do with their context.
  json at(const std::string& method, const std::string& uri, long long line, long long character, json extra = {}) {
    json params = {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
    if (extra.is_object()) params.update(extra);
    return request(method, std::move(params))["result"];
  }

  json capabilities;

 private:
  // Declared before server_ so that it exists before the callback can write to it and is destroyed
  // after the server.
  std::vector<json> sent_;
  LanguageServer server_;
  int last_id_ = 0;
};

TEST(LanguageServerNavigation, CapabilitiesOnlyWithANavigation) {
  const Editor with;
  EXPECT_EQ(with.capabilities["documentSymbolProvider"], true);
  EXPECT_EQ(with.capabilities["workspaceSymbolProvider"], true);
  EXPECT_EQ(with.capabilities["definitionProvider"], true);
  EXPECT_EQ(with.capabilities["referencesProvider"], true);
  // The asterisk opens a section header, so typing it brings up the list of headers.
  EXPECT_EQ(with.capabilities["completionProvider"]["triggerCharacters"], json::array({"*"}));
  const Editor without(false);
  EXPECT_FALSE(without.capabilities.contains("definitionProvider"));
  EXPECT_FALSE(without.capabilities.contains("completionProvider"));
}

TEST(LanguageServerNavigation, DefinitionsAndReferences) {
  Editor e;
  e.open(kCase, kText);
  const struct Case {
    long long line;
    long long character;
    json definition;
  } cases[] = {
      {6, 29, location(kCase, range(4, 0, 4, 2))},     // HK, in a parameter's group column
      {6, 31, location(kCase, range(4, 0, 4, 2))},     // just after it
      {7, 31, location(kCase, range(4, 0, 4, 2))},     // after a name of two UTF-16 units
      {13, 15, location(kCase, range(6, 0, 6, 3))},    // log(hk1) in prior information
      {13, 31, location(kCase, range(9, 0, 9, 5))},    // the equation's group
      {7, 1, location(kCase, range(7, 0, 7, 3))},      // a definition: the name with its surrogate pair
      {6, 10, nullptr},                                 // a change limit is no name
      {40, 0, nullptr},                                 // beyond the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.at("textDocument/definition", kCase, c.line, c.character), c.definition) << c.line << ":" << c.character;
  }
  const json with = e.at("textDocument/references", kCase, 4, 1, {{"context", {{"includeDeclaration", true}}}});
  EXPECT_EQ(with, json::array({location(kCase, range(4, 0, 4, 2)), location(kCase, range(6, 29, 6, 31)),
                               location(kCase, range(7, 30, 7, 32))}));
  const json without = e.at("textDocument/references", kCase, 13, 16, {{"context", {{"includeDeclaration", false}}}});
  EXPECT_EQ(without, json::array({location(kCase, range(13, 15, 13, 18))}));
  // Documents that are not control files have no names.
  e.open(kNotes, kText);
  // No definition is null, while no references is an empty array.
  EXPECT_EQ(e.at("textDocument/definition", kNotes, 6, 29), nullptr);
  EXPECT_EQ(e.at("textDocument/references", kNotes, 6, 29), json::array());
}

// Where the editor and the server agree on UTF-8, a character counts its
// bytes: the four-byte character of line 7 moves what follows it by two
// more than in UTF-16.
TEST(LanguageServerNavigation, PositionsInUtf8WhereAgreed) {
  // The client has to offer utf-8; the other tests offer no encodings and count in UTF-16.
  Editor e(true, {{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
  // Stops the test here if UTF-8 was not agreed, since the columns below would all be wrong.
  ASSERT_EQ(e.capabilities["positionEncoding"], "utf-8");
  e.open(kCase, kText);
  EXPECT_EQ(e.at("textDocument/definition", kCase, 7, 33), location(kCase, range(4, 0, 4, 2)));
  EXPECT_EQ(e.at("textDocument/definition", kCase, 7, 3), location(kCase, range(7, 0, 7, 5)));  // inside the character
  const json with = e.at("textDocument/references", kCase, 4, 1, {{"context", {{"includeDeclaration", false}}}});
  EXPECT_EQ(with, json::array({location(kCase, range(6, 29, 6, 31)), location(kCase, range(7, 32, 7, 34))}));
  const json symbols = e.at("textDocument/documentSymbol", kCase, 0, 0);
  ASSERT_TRUE(symbols.is_array());
  bool found = false;
  for (const json& section : symbols) {
    for (const json& symbol : section["children"]) {
      // One byte for p and four for the character after it end the name at 5, where UTF-16 gives
      // 3.
      if (symbol["selectionRange"] == range(7, 0, 7, 5)) found = true;
    }
  }
  EXPECT_TRUE(found) << symbols.dump();
}

TEST(LanguageServerNavigation, TheOutlineFollowsTheText) {
  Editor e;
  e.open(kCase, kText);
  const json symbols = e.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kCase}}}})["result"];
  // One symbol for each line of kText that starts with an asterisk; the vcf line gives none.
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_EQ(symbols[0]["name"], "* control data");
  EXPECT_EQ(symbols[0]["kind"], 3);
  // A section runs from its header to the end of its last line, here the 20 characters of
  // "norestart estimation", while the selection range covers the header alone.
  EXPECT_EQ(symbols[0]["range"], range(1, 0, 2, 20));
  EXPECT_EQ(symbols[0]["selectionRange"], range(1, 0, 1, 14));
  const json& parameters = symbols[2];
  EXPECT_EQ(parameters["name"], "* parameter data");
  ASSERT_EQ(parameters["children"].size(), 2u);
  EXPECT_EQ(parameters["children"][1]["name"], "p\xF0\x9F\x98\x80");
  EXPECT_EQ(parameters["children"][1]["detail"], "parameter");
  EXPECT_EQ(parameters["children"][1]["selectionRange"], range(7, 0, 7, 3));
  EXPECT_EQ(symbols[5]["children"][0]["name"], "pi1");

  // An edit is seen by the next request.
  e.change(kCase, "* parameter groups\nkx relative 0.01 0.0 switch 2.0 parabolic\n");
  const json changed = e.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kCase}}}})["result"];
  // The new text replaces all six sections, so anything left of the old outline would show in this
  // count.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["children"][0]["name"], "kx");
}

TEST(LanguageServerNavigation, ALargeFileIsOutlinedByItsSectionsAndGroups) {
  std::string text = "* parameter groups\ng relative 0.01 0.0 switch 2.0 parabolic\n* parameter data\n";
  // The loop includes its bound, so it writes one line more than kMostItemLinesOutlined and just
  // passes the limit.
  for (long long i = 0; i <= kMostItemLinesOutlined; ++i) {
    text += "p" + std::to_string(i) + " none factor 1.0 0.1 10.0 g 1.0 0.0\n";
  }
  Editor e;
  e.open(kCase, text);
  const json symbols = e.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kCase}}}})["result"];
  ASSERT_EQ(symbols.size(), 2u);
  // The group section keeps its item; the parameter section, which is over the limit, stays in the
  // outline with an empty list of children.
  EXPECT_EQ(symbols[0]["children"].size(), 1u);
  EXPECT_EQ(symbols[1]["children"].size(), 0u);
  // Every name can still be found, defined and used.
  EXPECT_EQ(e.at("textDocument/definition", kCase, 3 + kMostItemLinesOutlined, 32),
            location(kCase, range(1, 0, 1, 1)));
}

TEST(LanguageServerNavigation, WorkspaceSymbolsAcrossTheOpenControlFiles) {
  Editor e;
  e.open(kCase, kText);
  e.open(kOther, "* parameter groups\nHkb relative 0.01 0.0 switch 2.0 parabolic\n");
  e.open(kNotes, kText);
  // The mixed case of the query shows that case is ignored: it finds hk, hk1 and Hkb, each
  // returned as its file writes it.
  json found = e.request("workspace/symbol", {{"query", "hK"}})["result"];
  std::vector<std::string> names;
  for (const json& s : found) names.push_back(s["name"].get<std::string>() + "@" + s["location"]["uri"].get<std::string>());
  // Both lists are sorted because the order of results across documents is not part of what is
  // tested.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"hk@" + kCase, "hk1@" + kCase, "Hkb@" + kOther};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  for (const json& s : found) {
    if (s["name"] == "hk1") {
      EXPECT_EQ(s["kind"], 13);
      EXPECT_EQ(s["containerName"], "* parameter data");
      EXPECT_EQ(s["location"]["range"], range(6, 0, 6, 3));
    }
  }
  // An empty query matches every name: six from kCase (hk, hk1, the p name, heads, h01, pi1) and
  // Hkb from kOther. Section headers are not counted, nor is anything from the notes.
  EXPECT_EQ(e.request("workspace/symbol", {{"query", ""}})["result"].size(), 7u);
}

TEST(LanguageServerNavigation, CompletionReplacesTheEntryBeingWritten) {
  Editor e;
  e.open(kCase, kText);
  // After "p😀  none factor 1.0 0.1 10.0 " (30 UTF-16 units), in the group column.
  const json groups = e.at("textDocument/completion", kCase, 7, 31);
  // The list is not narrowed by what is already typed: none is offered although the entry begins
  // with h.
  ASSERT_EQ(groups["items"].size(), 2u);
  EXPECT_EQ(groups["items"][0]["label"], "hk");
  EXPECT_EQ(groups["items"][0]["kind"], 7);
  // The edit runs from the start of the entry, column 30, to the cursor at 31.
  EXPECT_EQ(groups["items"][0]["textEdit"], json({{"range", range(7, 30, 7, 31)}, {"newText", "hk"}}));
  EXPECT_EQ(groups["items"][1]["label"], "none");
  // The cursor is after "es" of estimation, which starts at column 10, so the edit covers columns
  // 10 to 12.
  const json modes = e.at("textDocument/completion", kCase, 2, 12);
  ASSERT_EQ(modes["items"].size(), 3u);
  EXPECT_EQ(modes["items"][0]["textEdit"], json({{"range", range(2, 10, 2, 12)}, {"newText", "estimation"}}));
  const json headers = e.at("textDocument/completion", kCase, 8, 1);
  EXPECT_EQ(headers["items"][0]["label"], "* control data");
  EXPECT_EQ(headers["items"][0]["textEdit"]["range"], range(8, 0, 8, 1));
  EXPECT_EQ(e.at("textDocument/completion", kCase, 6, 18)["items"], json::array());
}

TEST(LanguageServerNavigation, RequestsWithoutTheirParametersAreRefused) {
  Editor e;
  // The first request lacks the document and the second the position. Both must still be answered
  // under their id, with an error in place of a result.
  EXPECT_EQ(e.request("textDocument/definition", {{"position", {{"line", 0}, {"character", 0}}}})["error"]["code"],
            kInvalidParams);
  EXPECT_EQ(e.request("textDocument/completion", {{"textDocument", {{"uri", kCase}}}})["error"]["code"], kInvalidParams);
}

}  // namespace
}  // namespace vcost::lsp
