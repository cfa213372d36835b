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

// Offsets at which the lines of `text` start.
std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) starts.push_back(i + 1);
  return starts;
}

// The length of a line in UTF-16 code units, as the protocol counts
// characters by default; a byte that starts no UTF-8 sequence counts one.
long long utf16_length(std::string_view line) {
  long long n = 0;
  for (unsigned char c : line) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

json position(long long line, long long character) { return {{"line", line}, {"character", character}}; }

// The range of a whole line (counted from 0): to the end of its text where
// the text is known, else to the start of the next line.
json line_range(long long line, const std::vector<std::size_t>* starts, std::string_view text) {
  if (starts == nullptr) return {{"start", position(line, 0)}, {"end", position(line + 1, 0)}};
  // A fault at the end of the file may name the line after the last.
  const auto last = static_cast<long long>(starts->size()) - 1;
  if (line > last) line = last;
  const std::size_t begin = (*starts)[static_cast<std::size_t>(line)];
  std::size_t end = line < last ? (*starts)[static_cast<std::size_t>(line) + 1] : text.size();
  while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return {{"start", position(line, 0)}, {"end", position(line, utf16_length(text.substr(begin, end - begin)))}};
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

LanguageServer::LanguageServer(Analyse analyse, Send send) : analyse_(std::move(analyse)), send_(std::move(send)) {}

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
  return {{"capabilities",
           {{"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
            {"hoverProvider", true}}},
          {"serverInfo", {{"name", "vcost_mx"}}}};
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
  const std::string_view first = std::string_view(doc.text).substr(0, doc.text.find('\n'));
  const std::vector<std::size_t> starts{0};
  return {{"contents", {{"kind", "markdown"}, {"value", doc.hover}}}, {"range", line_range(0, &starts, first)}};
}

void LanguageServer::set_text(Document& doc, std::string text) {
  doc.text = std::move(text);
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
  // Lines are found once per file named, however many faults it has.
  std::unordered_map<std::string, std::vector<std::size_t>> starts_by_uri;
  std::map<std::string, json> by_target;
  for (DocumentFault& fault : result.faults) {
    std::string target = doc.uri;
    std::string_view text = doc.text;
    bool text_known = true;
    if (fault.line && !fault.path.empty()) {
      const std::string resolved = join_path(folder_part(doc.path, kNativePathStyle), fault.path, kNativePathStyle);
      const std::string key = path_key(resolved);
      if (const auto open = uri_by_key_.find(key); open != uri_by_key_.end()) {
        target = open->second;
        text = open_texts_.at(key);
      } else {
        target = path_to_file_uri(resolved);
        text_known = false;
      }
    }
    // Lines are counted from 0 in the protocol; a fault naming no line stands on the first.
    const long long line = fault.line && *fault.line > 1 ? *fault.line - 1 : 0;
    const std::vector<std::size_t>* starts = nullptr;
    if (text_known) {
      auto [it, fresh] = starts_by_uri.try_emplace(target);
      if (fresh) it->second = line_starts(text);
      starts = &it->second;
    }
    json& list = by_target[target];
    if (list.is_null()) list = json::array();
    list.push_back({{"range", line_range(line, starts, text)},
                    {"severity", 1},
                    {"source", "vcost_mx"},
                    {"message", std::move(fault.message)}});
  }
  publish(doc, std::move(by_target));
}

// Replaces what `doc`'s reading contributes to each URI with `by_target`
// and publishes every URI whose diagnostics that touches: its own always,
// and each file it named before or names now.
void LanguageServer::publish(Document& doc, std::map<std::string, json> by_target) {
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
    for (const auto& [source, diagnostics] : it->second) {
      for (const json& d : diagnostics) list.push_back(d);
    }
  }
  notify("textDocument/publishDiagnostics", {{"uri", target}, {"diagnostics", std::move(list)}});
}

int run_language_server(std::istream& in, std::ostream& out, Analyse analyse) {
  LanguageServer server(std::move(analyse), [&out](std::string_view body) { write_frame(out, body); });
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
