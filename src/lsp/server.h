// The language server: JSON-RPC 2.0 over the base protocol's framing, the
// documents the editor holds open, and the diagnostics, quick fixes and
// hover made from an Analyse function's readings of them.
//
// Changes arrive as ranges and their new texts (incremental synchronisation),
// in UTF-16 units or, where the client offers it, in bytes of UTF-8; only the
// text after a range moves, so a keystroke in a large file costs no copy of
// it.
//
// A control file is read again when its text changes, and when a file its
// latest reading read changes (an observation data file: its text open in
// the editor, its save, or its file on disk, which the server asks the
// client to watch where the client registers watchers).
//
// Everything runs on the caller's thread. A document is read again when its
// text changes, but only once the input holds no further message already
// waiting: a burst of changes (typing, a paste, a replace-all) is read once,
// at its last text, and no result for an older text can be published after
// a newer one, since there is only ever the latest text to read. A request
// that needs a reading (hover, code actions) makes it first.
//
// A finding becomes a diagnostic on the file it lies in: an error for a
// fault, a warning for a warning, its range the entry at fault (the whole
// line where it names none), its code linked to the code's documentation.
// Its fixes are the quick fixes offered for it, their edits made on the
// texts the reading saw.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/diagnostics.h"
#include "lsp/document_store.h"
#include "lsp/fault_page.h"
#include "lsp/navigation.h"
#include "lsp/positions.h"
#include "lsp/protocol.h"

namespace vcost::lsp {

// JSON-RPC and protocol error codes the server answers with.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;

class LanguageServer {
 public:
  // `send` writes one outgoing message body (framing is the caller's).
  using Send = std::function<void(std::string_view body)>;

  // `code_link` gives the link of a finding's code; without one, or where
  // it gives none, a diagnostic has its code alone.
  LanguageServer(Analyse analyse, Send send, CodeLink code_link = {});

  // Handles one incoming message body: a request (answered through `send`
  // before this returns), a notification or a response. Never throws for
  // bad input: malformed JSON is answered with a parse error, a message that
  // is no request with an invalid-request error.
  void handle(std::string_view body);

  // Tells the editor's log of a message whose framing could not be read.
  void report_unreadable_frame(std::string_view problem);

  // True while some document's latest text has not been read.
  bool has_pending() const { return !pending_.empty(); }

  // Reads every document whose text changed since its last reading and
  // publishes its diagnostics.
  void analyse_pending();

  // True after the `exit` notification.
  bool exit_requested() const { return exit_requested_; }

  // Navigation (symbols, definitions, references, completion) in control
  // documents, read by `navigate`; without it, none is offered.
  void set_navigation(Navigate navigate);

  // The status the process ends with: 0 when `shutdown` came before the
  // end, 1 otherwise.
  int exit_status() const { return shutdown_ ? 0 : 1; }

 private:
  // A request's handler: its typed parameters read from the message's (a
  // json::exception on the way is answered with InvalidParams), its result
  // returned. A notification's handler gets its parameters the same way;
  // when they cannot be read, the notification is dropped, with a line in
  // the editor's log where `log_bad_params`.
  using RequestHandler = std::function<nlohmann::json(const nlohmann::json& params)>;
  struct NotificationHandler {
    std::function<void(const nlohmann::json& params)> handle;
    bool log_bad_params = false;
  };

  // Registers `handler` for requests of `method`: one line per method, in
  // the constructor. A handler is a member function or any function of the
  // typed parameters, e.g. of a module of its own given documents_:
  //   on_request<MyParams>("textDocument/x", [this](const MyParams& p) { return answer(documents_, p); });
  template <class Params>
  void on_request(std::string method, std::function<nlohmann::json(const Params&)> handler);
  template <class Params>
  void on_request(std::string method, nlohmann::json (LanguageServer::*handler)(const Params&));
  template <class Params>
  void on_notification(std::string method, void (LanguageServer::*handler)(Params&), bool log_bad_params);

  // What the server keeps of an open document beside its text.
  struct DocumentState {
    bool control = false;           // read as a control file
    std::string hover;              // from its latest reading
    std::set<std::string> targets;  // URIs it published findings to
    // The files its latest reading read or placed findings in: paths by
    // path key. A change to one reads the control file again.
    std::map<std::string, std::string> named;
    // The navigation of its latest text, made when a request first needs it.
    std::unique_ptr<const DocumentNavigation> navigation;
  };

  // The findings that one control file's reading placed in a file, and the
  // version of that file's open text the reading saw (none: not open).
  struct SourceFindings {
    std::vector<PublishedFinding> findings;
    std::optional<std::int64_t> version;
  };

  void dispatch_request(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  void dispatch_notification(const std::string& method, const nlohmann::json& params);

  nlohmann::json initialize(const nlohmann::json& params);
  nlohmann::json hover(const TextDocumentPositionParams& params);
  nlohmann::json code_action(const CodeActionParams& params);
  void did_open(DidOpenTextDocumentParams& params);
  void did_change(DidChangeTextDocumentParams& params);
  void did_close(DidCloseTextDocumentParams& params);
  void did_save(DidSaveTextDocumentParams& params);
  void did_change_configuration(DidChangeConfigurationParams& params);
  void did_change_watched_files(DidChangeWatchedFilesParams& params);

  // Navigation (server_navigation.cpp).
  void add_navigation_capabilities(nlohmann::json& capabilities) const;
  nlohmann::json navigation_request(const std::string& method, const nlohmann::json& params);
  const DocumentNavigation* navigation_of(const StoredDocument& doc);

  void forget(const std::string& uri);
  void mark_pending(const StoredDocument& changed);
  void mark_readers_pending(const std::string& key);
  void mark_all_control_documents_pending();
  void watch_named_files();
  void analyse(const StoredDocument& doc);
  void publish(const std::string& uri, std::map<std::string, SourceFindings> by_target);
  void publish_target(const std::string& target);

  void respond(const nlohmann::json& id, nlohmann::json result);
  void respond_error(const nlohmann::json& id, int code, std::string_view message);
  void notify(std::string_view method, nlohmann::json params);
  void log(int type, std::string_view message);

  Analyse analyse_;
  Send send_;
  CodeLink code_link_;
  Navigate navigate_;
  LspSettings settings_;
  PositionEncoding encoding_ = PositionEncoding::utf16;
  // The client registers file watchers when asked (the files the control
  // files name, watched on disk).
  bool can_watch_files_ = false;
  std::set<std::string> watched_;   // paths of the registered watchers
  std::optional<std::string> registration_;  // the id of the registration in force
  int registrations_ = 0;                     // registrations sent, for their ids
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_requested_ = false;

  std::unordered_map<std::string, RequestHandler> requests_;            // by method
  std::unordered_map<std::string, NotificationHandler> notifications_;  // by method

  DocumentStore documents_;
  std::unordered_map<std::string, DocumentState> states_;  // by URI, for every open document
  std::set<std::string> pending_;                          // URIs of documents to read again
  // The findings published on a URI, by the URI of the control file whose
  // reading gave them: a file named by two control files shows the faults of both.
  std::unordered_map<std::string, std::map<std::string, SourceFindings>> diagnostics_;
};

// Serves one editor over `in` and `out` until `exit` or the end of the
// input; returns the process's exit status (see exit_status). For standard
// input and output, put them in binary mode first
// (platform::set_binary_standard_streams) and unsynchronise them from C
// stdio, so that waiting input is seen and bursts of changes are coalesced.
// `code_link` as for LanguageServer.
int run_language_server(std::istream& in, std::ostream& out, Analyse analyse, CodeLink code_link = {},
                        Navigate navigate = {});

// Settings from initializationOptions or workspace/didChangeConfiguration's
// settings: the object under "vcost_mx", or the object itself when it holds
// one of the settings' names (runtime, agents, rate, itn_override or
// itnOverride). None when it holds neither.
std::optional<LspSettings> settings_from_json(const nlohmann::json& value);

}  // namespace vcost::lsp
