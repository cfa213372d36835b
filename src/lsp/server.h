// The language server: JSON-RPC 2.0 over the base protocol's framing, the
// documents the editor holds open, and the diagnostics, quick fixes and
// hover made from an Analyse function's readings of them.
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

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/fault_page.h"
#include "lsp/navigation.h"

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

  // Navigation (symbols, definitions, references, completion) in control
  // documents, read by `navigate`; without it, none is offered.
  void set_navigation(Navigate navigate) { navigate_ = std::move(navigate); }

  // True while some document's latest text has not been read.
  bool has_pending() const { return !pending_.empty(); }

  // Reads every document whose text changed since its last reading and
  // publishes its diagnostics.
  void analyse_pending();

  // True after the `exit` notification.
  bool exit_requested() const { return exit_requested_; }

  // The status the process ends with: 0 when `shutdown` came before the
  // end, 1 otherwise.
  int exit_status() const { return shutdown_ ? 0 : 1; }

 private:
  struct Document {
    std::string uri;
    bool is_file = false;     // a file URI: `path` and `key` are set
    std::string path;         // UTF-8 path
    std::string key;          // path_key(path)
    std::string text;
    bool control = false;     // read as a control file
    std::string hover;        // from its latest reading
    std::set<std::string> targets;  // URIs it published faults to
    std::unique_ptr<const DocumentNavigation> navigation;  // of `text`, made when first asked for
  };

  // A finding as published: its diagnostic, and the code actions of its
  // fixes (without their "diagnostics", which is the diagnostic itself).
  struct Published {
    nlohmann::json diagnostic;
    nlohmann::json actions;
  };

  void dispatch_request(const nlohmann::json& id, const std::string& method, nlohmann::json& params);
  void dispatch_notification(const std::string& method, nlohmann::json& params);

  nlohmann::json initialize(const nlohmann::json& params);
  nlohmann::json hover(const nlohmann::json& params);
  nlohmann::json code_action(const nlohmann::json& params);
  void did_open(nlohmann::json& params);
  void did_change(nlohmann::json& params);
  void did_close(const nlohmann::json& params);
  void did_save(const nlohmann::json& params);
  void did_change_configuration(const nlohmann::json& params);

  // Navigation (server_navigation.cpp).
  static bool is_navigation_method(const std::string& method);
  void add_navigation_capabilities(nlohmann::json& capabilities) const;
  nlohmann::json navigation_request(const std::string& method, const nlohmann::json& params);
  const DocumentNavigation* navigation_of(Document& doc);

  void set_text(Document& doc, std::string text);
  void forget(Document& doc);
  void mark_pending(const Document& changed);
  void mark_all_control_documents_pending();
  void analyse(Document& doc);
  void publish(Document& doc, std::map<std::string, std::vector<Published>> by_target);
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
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_requested_ = false;

  std::unordered_map<std::string, Document> documents_;          // by URI
  OpenTexts open_texts_;                                         // file documents' texts by path key
  std::unordered_map<std::string, std::string> uri_by_key_;      // file documents' URIs by path key
  std::set<std::string> pending_;                                // URIs of documents to read again
  // The findings published on a URI, by the URI of the control file whose
  // reading gave them: a file named by two control files shows the faults of both.
  std::unordered_map<std::string, std::map<std::string, std::vector<Published>>> diagnostics_;
};

// Serves one editor over `in` and `out` until `exit` or the end of the
// input; returns the process's exit status (see exit_status). For standard
// input and output, put them in binary mode first
// (platform::set_binary_standard_streams) and unsynchronise them from C
// stdio, so that waiting input is seen and bursts of changes are coalesced.
// `code_link` as for LanguageServer; `navigate` as for set_navigation.
int run_language_server(std::istream& in, std::ostream& out, Analyse analyse, CodeLink code_link = {},
                        Navigate navigate = {});

// Settings from initializationOptions or workspace/didChangeConfiguration's
// settings: the object under "vcost_mx", or the object itself when it holds
// one of the settings' names. None when it holds neither.
std::optional<LspSettings> settings_from_json(const nlohmann::json& value);

}  // namespace vcost::lsp
