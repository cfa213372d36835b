#include "lsp/server.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "lsp/framing.h"
#include "lsp/positions.h"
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

// params.textDocument.uri of a notification or request.
const std::string* document_uri(const json& params) {
  const json* doc = member(params, "textDocument");
  return doc != nullptr ? string_member(*doc, "uri") : nullptr;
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

constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

bool is_position(const json* p) {
  if (p == nullptr) return false;
  const json* line = member(*p, "line");
  const json* character = member(*p, "character");
  return line != nullptr && line->is_number_integer() && character != nullptr && character->is_number_integer();
}

bool is_range(const json& r) { return is_position(member(r, "start")) && is_position(member(r, "end")); }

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
                      value.contains("itn_override");
    if (!flat) return std::nullopt;
    section = &value;
  }
  LspSettings s;
  if (const json* v = member(*section, "runtime")) s.runtime = number_setting(*v);
  if (const json* v = member(*section, "agents")) s.agents = whole_setting(*v);
  if (const json* v = member(*section, "rate")) s.rate = number_setting(*v);
  if (const json* v = member(*section, "itn_override")) s.itn_override = whole_setting(*v);
  return s;
}

LanguageServer::LanguageServer(Analyse analyse, Send send, CodeLink code_link)
    : analyse_(std::move(analyse)), send_(std::move(send)), code_link_(std::move(code_link)) {}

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
    // A response to a request of ours (none is sent) or nothing at all.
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

void LanguageServer::dispatch_request(const json& id, const std::string& method, json& params) {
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
  } else if (method == "textDocument/hover") {
    respond(id, hover(params));
  } else if (method == "textDocument/codeAction") {
    respond(id, code_action(params));
  } else if (navigate_ && is_navigation_method(method)) {
    respond(id, navigation_request(method, params));
  } else {
    throw RpcError{kMethodNotFound, "Method not found: " + method};
  }
}

void LanguageServer::dispatch_notification(const std::string& method, json& params) {
  if (method == "exit") {
    exit_requested_ = true;
    return;
  }
  // Before initialize, and after shutdown, notifications are dropped.
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") {
    did_open(params);
  } else if (method == "textDocument/didChange") {
    did_change(params);
  } else if (method == "textDocument/didClose") {
    did_close(params);
  } else if (method == "textDocument/didSave") {
    did_save(params);
  } else if (method == "workspace/didChangeConfiguration") {
    did_change_configuration(params);
  }
  // "initialized", "$/" notifications and any other: nothing to do.
}

json LanguageServer::initialize(const json& params) {
  if (const json* options = member(params, "initializationOptions")) {
    if (std::optional<LspSettings> s = settings_from_json(*options)) settings_ = *s;
  }
  json result = {{"capabilities",
                  {{"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
                   {"hoverProvider", true},
                   {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
                 {"serverInfo", {{"name", "vcost_mx"}}}};
  add_navigation_capabilities(result["capabilities"]);
  return result;
}

json LanguageServer::hover(const json& params) {
  const std::string* uri = document_uri(params);
  const json* pos = member(params, "position");
  const json* line = pos != nullptr ? member(*pos, "line") : nullptr;
  if (uri == nullptr || line == nullptr || !line->is_number_integer()) {
    throw RpcError{kInvalidParams, "Invalid params: textDocument.uri and position.line are needed"};
  }
  const auto it = documents_.find(*uri);
  if (it == documents_.end() || !it->second.control || line->get<long long>() != 0) return nullptr;
  Document& doc = it->second;
  if (pending_.count(doc.uri) != 0) {
    pending_.erase(doc.uri);
    analyse(doc);
  }
  if (doc.hover.empty()) return nullptr;
  const LineIndex lines(doc.text);
  return {{"contents", {{"kind", "markdown"}, {"value", doc.hover}}}, {"range", text_range(&lines, 0, std::nullopt)}};
}

json LanguageServer::code_action(const json& params) {
  const std::string* uri = document_uri(params);
  const json* range = member(params, "range");
  if (uri == nullptr || range == nullptr || !is_range(*range)) {
    throw RpcError{kInvalidParams, "Invalid params: textDocument.uri and range are needed"};
  }
  const json* context = member(params, "context");
  const json* only = context != nullptr ? member(*context, "only") : nullptr;
  json actions = json::array();
  if (only != nullptr && !asks_for_quick_fixes(*only)) return actions;
  // The fixes of the latest texts: what waits to be read is read first.
  if (has_pending()) analyse_pending();
  const auto it = diagnostics_.find(*uri);
  if (it == diagnostics_.end()) return actions;
  const json* listed = context != nullptr ? member(*context, "diagnostics") : nullptr;
  for (const auto& [source, findings] : it->second) {
    for (const Published& f : findings) {
      if (f.actions.empty()) continue;
      if (!ranges_touch(f.diagnostic["range"], *range) && !lists(listed, f.diagnostic)) continue;
      for (json action : f.actions) {
        action["diagnostics"] = json::array({f.diagnostic});
        actions.push_back(std::move(action));
      }
    }
  }
  return actions;
}

void LanguageServer::set_text(Document& doc, std::string text) {
  doc.text = std::move(text);
  doc.navigation.reset();
  if (doc.is_file) open_texts_[doc.key] = doc.text;
}

void LanguageServer::did_open(json& params) {
  json* item = params.is_object() && params.contains("textDocument") ? &params["textDocument"] : nullptr;
  const std::string* uri = item != nullptr ? string_member(*item, "uri") : nullptr;
  json* text = item != nullptr && item->contains("text") ? &(*item)["text"] : nullptr;
  if (uri == nullptr || text == nullptr || !text->is_string()) {
    log(kLogWarning, "vcost_mx: didOpen without textDocument.uri and text: ignored");
    return;
  }
  const std::string key_uri = *uri;
  if (const auto old = documents_.find(key_uri); old != documents_.end()) forget(old->second);
  Document& doc = documents_[key_uri];
  doc = Document{};
  doc.uri = key_uri;
  if (std::optional<std::string> path = file_uri_to_path(key_uri)) {
    doc.is_file = true;
    doc.path = std::move(*path);
    doc.key = path_key(doc.path);
    uri_by_key_[doc.key] = key_uri;
  }
  // Only a file is read: a control file names others relative to its folder.
  doc.control = doc.is_file && has_control_file_extension(uri_file_name(key_uri));
  set_text(doc, std::move(text->get_ref<std::string&>()));
  mark_pending(doc);
}

void LanguageServer::did_change(json& params) {
  const std::string* uri = document_uri(params);
  const auto it = uri != nullptr ? documents_.find(*uri) : documents_.end();
  if (it == documents_.end()) {
    log(kLogWarning, "vcost_mx: didChange for a document that is not open: ignored");
    return;
  }
  json* changes = params.contains("contentChanges") ? &params["contentChanges"] : nullptr;
  if (changes == nullptr || !changes->is_array() || changes->empty()) return;
  // Full-text synchronisation: the last change holds the whole text.
  json& last = changes->back();
  if (!last.is_object() || last.contains("range") || !last.contains("text") || !last["text"].is_string()) {
    log(kLogWarning, "vcost_mx: didChange without the whole text: ignored");
    return;
  }
  set_text(it->second, std::move(last["text"].get_ref<std::string&>()));
  mark_pending(it->second);
}

void LanguageServer::did_close(const json& params) {
  const std::string* uri = document_uri(params);
  const auto it = uri != nullptr ? documents_.find(*uri) : documents_.end();
  if (it == documents_.end()) return;
  const bool control = it->second.control;
  forget(it->second);
  documents_.erase(it);
  // Control files that name it read it from disk now.
  if (!control) mark_all_control_documents_pending();
}

void LanguageServer::did_save(const json& params) {
  const std::string* uri = document_uri(params);
  const auto it = uri != nullptr ? documents_.find(*uri) : documents_.end();
  if (it != documents_.end()) mark_pending(it->second);
}

void LanguageServer::did_change_configuration(const json& params) {
  const json* settings = member(params, "settings");
  if (settings == nullptr) return;
  std::optional<LspSettings> s = settings_from_json(*settings);
  if (!s || *s == settings_) return;
  settings_ = *s;
  mark_all_control_documents_pending();
}

// Takes a document's texts and diagnostics out of the server's state.
void LanguageServer::forget(Document& doc) {
  pending_.erase(doc.uri);
  if (doc.is_file) {
    open_texts_.erase(doc.key);
    if (const auto k = uri_by_key_.find(doc.key); k != uri_by_key_.end() && k->second == doc.uri) uri_by_key_.erase(k);
  }
  if (doc.control) publish(doc, {});
}

void LanguageServer::mark_pending(const Document& changed) {
  if (changed.control) {
    pending_.insert(changed.uri);
  } else {
    // Any control file may name it (an observation data file, a schedule).
    mark_all_control_documents_pending();
  }
}

void LanguageServer::mark_all_control_documents_pending() {
  for (const auto& [uri, doc] : documents_) {
    if (doc.control) pending_.insert(uri);
  }
}

void LanguageServer::analyse_pending() {
  while (!pending_.empty()) {
    const std::string uri = *pending_.begin();
    pending_.erase(pending_.begin());
    if (const auto it = documents_.find(uri); it != documents_.end()) analyse(it->second);
  }
}

void LanguageServer::analyse(Document& doc) {
  DocumentAnalysis result;
  try {
    result = analyse_(DocumentInput{doc.path, doc.text, &open_texts_, settings_});
  } catch (const std::exception& e) {
    log(kLogError, "vcost_mx: " + doc.path + " could not be read: " + e.what());
    return;
  }
  doc.hover = std::move(result.hover_markdown);
  // Where a file a finding names stands: its URI, and its lines where its
  // text is known (the control file's, or a file open in the editor). Lines
  // are found once per file, however many findings it has.
  struct Place {
    std::string uri;
    const LineIndex* lines = nullptr;
  };
  std::map<std::string, std::optional<LineIndex>> lines_by_uri;
  const auto place = [&](const std::string& path) {
    Place p{doc.uri};
    std::string_view text = doc.text;
    if (!path.empty()) {
      const std::string resolved = join_path(folder_part(doc.path, kNativePathStyle), path, kNativePathStyle);
      const std::string key = path_key(resolved);
      if (const auto open = uri_by_key_.find(key); open != uri_by_key_.end()) {
        p.uri = open->second;
        text = open_texts_.at(key);
      } else {
        p.uri = path_to_file_uri(resolved);
        return p;
      }
    }
    auto [it, fresh] = lines_by_uri.try_emplace(p.uri);
    if (fresh) it->second.emplace(text);
    p.lines = &*it->second;
    return p;
  };

  std::map<std::string, std::vector<Published>> by_target;
  const auto add = [&](DocumentFault& finding, int severity) {
    // A finding naming no line stands on the first line of the control file.
    const Place at = place(finding.line ? finding.path : std::string());
    // Lines are counted from 0 in the protocol.
    const long long line = finding.line && *finding.line > 1 ? *finding.line - 1 : 0;
    Published p;
    p.diagnostic = {{"range", text_range(at.lines, line, finding.line ? finding.columns : std::nullopt)},
                    {"severity", severity},
                    {"source", "vcost_mx"},
                    {"message", std::move(finding.message)}};
    if (!finding.code.empty()) {
      p.diagnostic["code"] = finding.code;
      if (const std::string href = code_link_ ? code_link_(finding.code) : std::string(); !href.empty())
        p.diagnostic["codeDescription"] = {{"href", href}};
    }
    p.actions = json::array();
    for (DocumentFix& fix : finding.fixes) {
      json changes = json::object();
      for (DocumentEdit& e : fix.edits) {
        const Place in = place(e.path);
        json& edits = changes[in.uri];
        if (edits.is_null()) edits = json::array();
        const Columns columns{e.first_column, e.last_column};
        edits.push_back({{"range", text_range(in.lines, e.line > 1 ? e.line - 1 : 0, columns)},
                         {"newText", std::move(e.text)}});
      }
      p.actions.push_back({{"title", std::move(fix.title)},
                           {"kind", "quickfix"},
                           {"isPreferred", fix.preferred},
                           {"edit", {{"changes", std::move(changes)}}}});
    }
    by_target[at.uri].push_back(std::move(p));
  };
  for (DocumentFault& fault : result.faults) add(fault, kSeverityError);
  for (DocumentFault& warning : result.warnings) add(warning, kSeverityWarning);
  publish(doc, std::move(by_target));
}

// Replaces what `doc`'s reading contributes to each URI with `by_target`
// and publishes every URI whose diagnostics that touches: its own always,
// and each file it named before or names now.
void LanguageServer::publish(Document& doc, std::map<std::string, std::vector<Published>> by_target) {
  std::set<std::string> touched = doc.targets;
  touched.insert(doc.uri);
  doc.targets.clear();
  for (auto& [target, list] : by_target) {
    touched.insert(target);
    doc.targets.insert(target);
  }
  for (const std::string& target : touched) {
    auto& sources = diagnostics_[target];
    const auto mine = by_target.find(target);
    if (mine != by_target.end()) {
      sources[doc.uri] = std::move(mine->second);
    } else {
      sources.erase(doc.uri);
    }
    publish_target(target);
    if (sources.empty()) diagnostics_.erase(target);
  }
}

void LanguageServer::publish_target(const std::string& target) {
  json list = json::array();
  if (const auto it = diagnostics_.find(target); it != diagnostics_.end()) {
    for (const auto& [source, findings] : it->second) {
      for (const Published& f : findings) list.push_back(f.diagnostic);
    }
  }
  notify("textDocument/publishDiagnostics", {{"uri", target}, {"diagnostics", std::move(list)}});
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
