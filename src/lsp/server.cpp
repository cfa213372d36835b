#include "lsp/server.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "lsp/framing.h"
#include "lsp/uri.h"
#include "run/control_file_name.h"
#include "text/path_names.h"

namespace vcost::lsp {

namespace {

using nlohmann::json;

// Thrown by a request's handler to answer with an error.
struct RpcError {
  int code;
  std::string message;
};

// TextDocumentSyncKind.Incremental: changes come as ranges and their texts.
constexpr int kIncrementalSync = 2;

constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

// Text that is not UTF-8 (a name in a control file saved in another
// encoding) is sent with U+FFFD for each bad byte, never refused.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

const json* member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

const std::string* string_member(const json& object, const char* name) {
  const json* m = member(object, name);
  return m != nullptr && m->is_string() ? &m->get_ref<const std::string&>() : nullptr;
}

std::optional<double> number_setting(const json& v) {
  double d = 0;
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> whole_setting(const json& v) {
  const std::optional<double> d = number_setting(v);
  if (!d || *d != std::floor(*d) || *d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*d);
}

// True when a code action of kind "quickfix" is among the kinds asked for:
// a kind asks for itself and every kind below it ("" for all).
bool asks_for_quick_fixes(const json& only) {
  if (!only.is_array()) return true;
  for (const json& kind : only) {
    if (kind.is_string() && (kind == "" || kind == "quickfix")) return true;
  }
  return false;
}

// True when the editor's list of diagnostics holds `d` (by range and message).
bool lists(const json* diagnostics, const json& d) {
  if (diagnostics == nullptr || !diagnostics->is_array()) return false;
  for (const json& e : *diagnostics) {
    if (e.is_object() && e.value("range", json()) == d["range"] && e.value("message", json()) == d["message"])
      return true;
  }
  return false;
}

}  // namespace

std::optional<LspSettings> settings_from_json(const json& value) {
  if (!value.is_object()) return std::nullopt;
  const json* section = member(value, "vcost_mx");
  if (section == nullptr || !section->is_object()) {
    const bool flat = value.contains("runtime") || value.contains("agents") || value.contains("rate") ||
                      value.contains("itn_override") || value.contains("itnOverride");
    if (!flat) return std::nullopt;
    section = &value;
  }
  LspSettings s;
  if (const json* v = member(*section, "runtime")) s.runtime = number_setting(*v);
  if (const json* v = member(*section, "agents")) s.agents = whole_setting(*v);
  if (const json* v = member(*section, "rate")) s.rate = number_setting(*v);
  // The name as on the command line, or in the camel case of editors'
  // settings; the first where both are given.
  const json* itn_override = member(*section, "itn_override");
  if (itn_override == nullptr) itn_override = member(*section, "itnOverride");
  if (itn_override != nullptr) s.itn_override = whole_setting(*itn_override);
  return s;
}

LanguageServer::LanguageServer(Analyse analyse, Send send, CodeLink code_link)
    : analyse_(std::move(analyse)), send_(std::move(send)), code_link_(std::move(code_link)) {
  // Requests and notifications of open documents; initialize, shutdown and
  // exit are the lifecycle's, handled before these.
  on_request("textDocument/hover", &LanguageServer::hover);
  on_request("textDocument/codeAction", &LanguageServer::code_action);
  on_notification("textDocument/didOpen", &LanguageServer::did_open, true);
  on_notification("textDocument/didChange", &LanguageServer::did_change, true);
  on_notification("textDocument/didClose", &LanguageServer::did_close, false);
  on_notification("textDocument/didSave", &LanguageServer::did_save, false);
  on_notification("workspace/didChangeConfiguration", &LanguageServer::did_change_configuration, false);
  on_notification("workspace/didChangeWatchedFiles", &LanguageServer::did_change_watched_files, false);
}

template <class Params>
void LanguageServer::on_request(std::string method, std::function<json(const Params&)> handler) {
  requests_[std::move(method)] = [handler = std::move(handler)](const json& params) {
    return handler(params.get<Params>());
  };
}

template <class Params>
void LanguageServer::on_request(std::string method, json (LanguageServer::*handler)(const Params&)) {
  on_request<Params>(std::move(method), [this, handler](const Params& p) { return (this->*handler)(p); });
}

template <class Params>
void LanguageServer::on_notification(std::string method, void (LanguageServer::*handler)(Params&),
                                     bool log_bad_params) {
  notifications_[std::move(method)] = {[this, handler](const json& params) {
                                         Params p = params.get<Params>();
                                         (this->*handler)(p);
                                       },
                                       log_bad_params};
}

void LanguageServer::set_navigation(Navigate navigate) {
  navigate_ = std::move(navigate);
  if (!navigate_) return;
  for (const char* method : {"textDocument/documentSymbol", "workspace/symbol", "textDocument/definition",
                             "textDocument/references", "textDocument/completion"}) {
    on_request<json>(method, [this, method](const json& params) { return navigation_request(method, params); });
  }
}

void LanguageServer::respond(const json& id, json result) {
  send_(dump(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
}

void LanguageServer::respond_error(const json& id, int code, std::string_view message) {
  send_(dump(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}));
}

void LanguageServer::notify(std::string_view method, json params) {
  send_(dump(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
}

void LanguageServer::log(int type, std::string_view message) {
  notify("window/logMessage", {{"type", type}, {"message", message}});
}

void LanguageServer::report_unreadable_frame(std::string_view problem) {
  log(kLogError, "vcost_mx: message skipped: " + std::string(problem));
}

void LanguageServer::handle(std::string_view body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    respond_error(nullptr, kParseError, "Parse error: the message is not JSON");
    return;
  }
  if (!message.is_object()) {
    respond_error(nullptr, kInvalidRequest, "Invalid request: not a JSON object");
    return;
  }
  const json* id = member(message, "id");
  if (id != nullptr && !id->is_string() && !id->is_number_integer() && !id->is_null()) {
    respond_error(nullptr, kInvalidRequest, "Invalid request: the id is neither a number nor a string");
    return;
  }
  const std::string* version = string_member(message, "jsonrpc");
  const std::string* method = string_member(message, "method");
  if (method == nullptr) {
    // A response to a request of ours, or nothing at all.
    if (id != nullptr && (message.contains("result") || message.contains("error"))) return;
    respond_error(id != nullptr ? *id : json(nullptr), kInvalidRequest, "Invalid request: no method");
    return;
  }
  if (version == nullptr || *version != "2.0") {
    if (id != nullptr) respond_error(*id, kInvalidRequest, "Invalid request: jsonrpc is not \"2.0\"");
    return;
  }
  json params = json::object();
  if (json* p = message.contains("params") ? &message["params"] : nullptr) params = std::move(*p);
  if (id != nullptr) {
    const json request_id = *id;
    try {
      dispatch_request(request_id, *method, params);
    } catch (const RpcError& e) {
      respond_error(request_id, e.code, e.message);
    } catch (const json::exception& e) {
      respond_error(request_id, kInvalidParams, std::string("Invalid params: ") + e.what());
    } catch (const std::exception& e) {
      respond_error(request_id, kInternalError, std::string("Internal error: ") + e.what());
    }
    return;
  }
  try {
    dispatch_notification(*method, params);
  } catch (const std::exception& e) {
    log(kLogError, "vcost_mx: " + *method + " not handled: " + e.what());
  }
}

void LanguageServer::dispatch_request(const json& id, const std::string& method, const json& params) {
  if (shutdown_) throw RpcError{kInvalidRequest, "Invalid request: the server is shut down"};
  if (method == "initialize") {
    if (initialized_) throw RpcError{kInvalidRequest, "Invalid request: initialize was already received"};
    respond(id, initialize(params));
    initialized_ = true;
    return;
  }
  if (!initialized_) throw RpcError{kServerNotInitialized, "Server not initialized"};
  if (method == "shutdown") {
    shutdown_ = true;
    respond(id, nullptr);
    return;
  }
  const auto handler = requests_.find(method);
  if (handler == requests_.end()) throw RpcError{kMethodNotFound, "Method not found: " + method};
  respond(id, handler->second(params));
}

void LanguageServer::dispatch_notification(const std::string& method, const json& params) {
  if (method == "exit") {
    exit_requested_ = true;
    return;
  }
  // Before initialize, and after shutdown, notifications are dropped.
  if (!initialized_ || shutdown_) return;
  // "initialized", "$/" notifications and any other: nothing to do.
  const auto handler = notifications_.find(method);
  if (handler == notifications_.end()) return;
  try {
    handler->second.handle(params);
  } catch (const json::exception& e) {
    if (handler->second.log_bad_params) log(kLogWarning, "vcost_mx: " + method + " ignored: " + e.what());
  }
}

json LanguageServer::initialize(const json& params) {
  if (const json* options = member(params, "initializationOptions")) {
    if (std::optional<LspSettings> s = settings_from_json(*options)) settings_ = *s;
  }
  // Positions in bytes of UTF-8 where the client offers them: no counting
  // of UTF-16 units, in changes or in diagnostics.
  const json* capabilities = member(params, "capabilities");
  const json* general = capabilities != nullptr ? member(*capabilities, "general") : nullptr;
  const json* encodings = general != nullptr ? member(*general, "positionEncodings") : nullptr;
  if (encodings != nullptr && encodings->is_array()) {
    for (const json& e : *encodings) {
      if (e == "utf-8") encoding_ = PositionEncoding::utf8;
    }
  }
  const json* workspace = capabilities != nullptr ? member(*capabilities, "workspace") : nullptr;
  const json* watched = workspace != nullptr ? member(*workspace, "didChangeWatchedFiles") : nullptr;
  const json* dynamic = watched != nullptr ? member(*watched, "dynamicRegistration") : nullptr;
  can_watch_files_ = dynamic != nullptr && *dynamic == true;
  json result = {{"capabilities",
                  {{"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
                   {"hoverProvider", true},
                   {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
                 {"serverInfo", {{"name", "vcost_mx"}}}};
  if (encoding_ == PositionEncoding::utf8) result["capabilities"]["positionEncoding"] = "utf-8";
  add_navigation_capabilities(result["capabilities"]);
  return result;
}

json LanguageServer::hover(const TextDocumentPositionParams& params) {
  const StoredDocument* doc = documents_.find(params.text_document.uri);
  if (doc == nullptr || !states_[doc->uri].control || params.position.line != 0) return nullptr;
  if (pending_.count(doc->uri) != 0) {
    pending_.erase(doc->uri);
    analyse(*doc);
  }
  const std::string& hover = states_[doc->uri].hover;
  if (hover.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", hover}}},
          {"range", text_range(&doc->lines(), 0, std::nullopt, encoding_)}};
}

json LanguageServer::code_action(const CodeActionParams& params) {
  const json range = params.range;
  const json* only = member(params.context, "only");
  json actions = json::array();
  if (only != nullptr && !asks_for_quick_fixes(*only)) return actions;
  // The fixes of the latest texts: what waits to be read is read first.
  if (has_pending()) analyse_pending();
  const auto it = diagnostics_.find(params.text_document.uri);
  if (it == diagnostics_.end()) return actions;
  const json* listed = member(params.context, "diagnostics");
  for (const auto& [source, from] : it->second) {
    for (const PublishedFinding& f : from.findings) {
      if (f.actions.empty()) continue;
      if (!ranges_touch(f.diagnostic["range"], range) && !lists(listed, f.diagnostic)) continue;
      for (json action : f.actions) {
        action["diagnostics"] = json::array({f.diagnostic});
        actions.push_back(std::move(action));
      }
    }
  }
  return actions;
}

void LanguageServer::did_open(DidOpenTextDocumentParams& params) {
  TextDocumentItem& item = params.text_document;
  forget(item.uri);
  const StoredDocument& doc = documents_.open(item.uri, item.version, std::move(item.text));
  // Only a file is read: a control file names others relative to its folder.
  states_[doc.uri].control = doc.is_file && has_control_file_extension(uri_file_name(doc.uri));
  mark_pending(doc);
}

void LanguageServer::did_change(DidChangeTextDocumentParams& params) {
  StoredDocument* doc = documents_.find(params.text_document.uri);
  if (doc == nullptr) {
    log(kLogWarning, "vcost_mx: didChange for a document that is not open: ignored");
    return;
  }
  if (params.content_changes.empty()) return;
  documents_.change(*doc, params.text_document.version, params.content_changes, encoding_);
  states_[doc->uri].navigation.reset();
  mark_pending(*doc);
}

void LanguageServer::did_close(DidCloseTextDocumentParams& params) {
  const std::string& uri = params.text_document.uri;
  if (documents_.find(uri) == nullptr) return;
  const StoredDocument* doc = documents_.find(uri);
  const bool control = states_[uri].control;
  const std::string key = doc->key;
  forget(uri);
  // Control files that name it read it from disk now.
  if (!control && !key.empty()) mark_readers_pending(key);
}

void LanguageServer::did_save(DidSaveTextDocumentParams& params) {
  if (const StoredDocument* doc = documents_.find(params.text_document.uri)) mark_pending(*doc);
}

void LanguageServer::did_change_watched_files(DidChangeWatchedFilesParams& params) {
  for (const FileEvent& e : params.changes) {
    // An open document is read from the editor's text, whatever its file holds.
    if (documents_.find(e.uri) != nullptr) continue;
    if (const std::optional<std::string> path = file_uri_to_path(e.uri)) mark_readers_pending(path_key(*path));
  }
}

void LanguageServer::did_change_configuration(DidChangeConfigurationParams& params) {
  std::optional<LspSettings> s = settings_from_json(params.settings);
  if (!s || *s == settings_) return;
  settings_ = *s;
  mark_all_control_documents_pending();
}

// Takes a document's text, state and diagnostics out of the server.
void LanguageServer::forget(const std::string& uri) {
  if (documents_.find(uri) == nullptr) return;
  pending_.erase(uri);
  if (states_[uri].control) publish(uri, {});
  states_.erase(uri);
  documents_.close(uri);
}

void LanguageServer::mark_pending(const StoredDocument& changed) {
  if (states_[changed.uri].control) {
    pending_.insert(changed.uri);
  } else if (changed.is_file) {
    mark_readers_pending(changed.key);
  }
}

// Control files read again: those whose latest reading read the file of
// path key `key` (an observation data file, a schedule), or looked for it.
void LanguageServer::mark_readers_pending(const std::string& key) {
  for (const auto& [uri, state] : states_) {
    if (state.control && state.named.count(key) != 0) pending_.insert(uri);
  }
}

void LanguageServer::mark_all_control_documents_pending() {
  for (const auto& [uri, state] : states_) {
    if (state.control) pending_.insert(uri);
  }
}

void LanguageServer::analyse_pending() {
  while (!pending_.empty()) {
    const std::string uri = *pending_.begin();
    pending_.erase(pending_.begin());
    if (const StoredDocument* doc = documents_.find(uri)) analyse(*doc);
  }
  watch_named_files();
}

// Asks the client to watch the files the open control files name, where it
// registers watchers: when the set changes, the old registration is
// replaced by one for the new set. A watcher's pattern is the file's path
// with the characters that patterns give a meaning to taken as themselves.
void LanguageServer::watch_named_files() {
  if (!can_watch_files_) return;
  std::set<std::string> paths;
  for (const auto& [uri, state] : states_) {
    for (const auto& [key, path] : state.named) paths.insert(path);
  }
  if (paths == watched_) return;
  const std::string method = "workspace/didChangeWatchedFiles";
  if (registration_) {
    // The protocol spells the member "unregisterations".
    send_(dump(json{{"jsonrpc", "2.0"},
                    {"id", "vcost_mx.unregister." + *registration_},
                    {"method", "client/unregisterCapability"},
                    {"params", {{"unregisterations", json::array({{{"id", *registration_}, {"method", method}}})}}}}));
    registration_.reset();
  }
  watched_ = std::move(paths);
  if (watched_.empty()) return;
  registration_ = "vcost_mx.watch." + std::to_string(++registrations_);
  json watchers = json::array();
  for (const std::string& path : watched_) {
    std::string pattern;
    for (const char c : path) {
      if (c == '*' || c == '?' || c == '[' || c == ']' || c == '{' || c == '}') {
        pattern += '[';
        pattern += c;
        pattern += ']';
      } else {
        pattern += c == '\\' ? '/' : c;
      }
    }
    watchers.push_back({{"globPattern", std::move(pattern)}});
  }
  const json registration = {{"id", *registration_},
                             {"method", method},
                             {"registerOptions", {{"watchers", std::move(watchers)}}}};
  send_(dump(json{{"jsonrpc", "2.0"},
                  {"id", "vcost_mx.register." + *registration_},
                  {"method", "client/registerCapability"},
                  {"params", {{"registrations", json::array({registration})}}}}));
}

void LanguageServer::analyse(const StoredDocument& doc) {
  DocumentAnalysis result;
  try {
    result = analyse_(DocumentInput{doc.path, doc.text(), &documents_.open_texts(), settings_});
  } catch (const std::exception& e) {
    log(kLogError, "vcost_mx: " + doc.path + " could not be read: " + e.what());
    return;
  }
  DocumentState& state = states_[doc.uri];
  state.hover = std::move(result.hover_markdown);
  state.named.clear();
  for (const std::string& path : result.files_read) state.named.emplace(path_key(path), path);
  // Where a file a finding names stands: the control file itself, a file
  // open in the editor (its lines known, its version seen), or a file on disk.
  std::map<std::string, std::optional<std::int64_t>> versions;
  const PlaceFile place = [&](const std::string& path) {
    if (path.empty()) {
      versions.try_emplace(doc.uri, doc.version);
      return FilePlace{doc.uri, &doc.lines()};
    }
    const std::string resolved = join_path(folder_part(doc.path, kNativePathStyle), path, kNativePathStyle);
    const std::string key = path_key(resolved);
    state.named.emplace(key, resolved);
    if (const StoredDocument* open = documents_.find_by_key(key)) {
      versions.try_emplace(open->uri, open->version);
      return FilePlace{open->uri, &open->lines()};
    }
    return FilePlace{path_to_file_uri(resolved), nullptr};
  };
  std::map<std::string, SourceFindings> by_target;
  // Its own URI always carries the version read, findings or none.
  by_target[doc.uri].version = doc.version;
  for (auto& [uri, findings] : findings_by_file(result, place, code_link_, encoding_)) {
    const auto seen = versions.find(uri);
    SourceFindings& into = by_target[uri];
    into.findings = std::move(findings);
    into.version = seen != versions.end() ? seen->second : std::nullopt;
  }
  publish(doc.uri, std::move(by_target));
}

// Replaces what the reading of control file `uri` contributes to each URI
// with `by_target` and publishes every URI whose diagnostics that touches:
// its own always, and each file it named before or names now.
void LanguageServer::publish(const std::string& uri, std::map<std::string, SourceFindings> by_target) {
  DocumentState& state = states_[uri];
  std::set<std::string> touched = state.targets;
  touched.insert(uri);
  state.targets.clear();
  for (auto& [target, list] : by_target) {
    touched.insert(target);
    state.targets.insert(target);
  }
  for (const std::string& target : touched) {
    auto& sources = diagnostics_[target];
    const auto mine = by_target.find(target);
    if (mine != by_target.end()) {
      sources[uri] = std::move(mine->second);
    } else {
      sources.erase(uri);
    }
    publish_target(target);
    if (sources.empty()) diagnostics_.erase(target);
  }
}

// Publishes every finding placed on `target`, with the version of its open
// text when every reading that placed them saw that version.
void LanguageServer::publish_target(const std::string& target) {
  json list = json::array();
  std::optional<std::int64_t> version;
  bool one_version = true;
  if (const auto it = diagnostics_.find(target); it != diagnostics_.end()) {
    for (const auto& [source, from] : it->second) {
      if (!from.version || (version && *version != *from.version)) one_version = false;
      version = from.version;
      for (const PublishedFinding& f : from.findings) list.push_back(f.diagnostic);
    }
  }
  json params = {{"uri", target}, {"diagnostics", std::move(list)}};
  const StoredDocument* doc = documents_.find(target);
  if (doc != nullptr && version && one_version && *version == doc->version) params["version"] = *version;
  notify("textDocument/publishDiagnostics", std::move(params));
}

int run_language_server(std::istream& in, std::ostream& out, Analyse analyse, CodeLink code_link, Navigate navigate) {
  LanguageServer server(
      std::move(analyse), [&out](std::string_view body) { write_frame(out, body); }, std::move(code_link));
  server.set_navigation(std::move(navigate));
  for (;;) {
    // Read the documents only once no further message is already waiting:
    // a newer text would replace what they were read from.
    if (server.has_pending() && (in.rdbuf() == nullptr || in.rdbuf()->in_avail() <= 0)) server.analyse_pending();
    Frame frame = read_frame(in);
    if (frame.status == FrameStatus::end) break;
    if (frame.status == FrameStatus::malformed) {
      server.report_unreadable_frame(frame.problem);
      continue;
    }
    server.handle(frame.body);
    if (server.exit_requested()) break;
  }
  return server.exit_status();
}

}  // namespace vcost::lsp
