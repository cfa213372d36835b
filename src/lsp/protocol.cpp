/*
 * Turns the JSON parameters of messages into typed values and writes positions and ranges back as
 * JSON. The server's registered handlers reach these overloads through params.get<Params>(), and
 * the composite ones hand their nested members on with get_to. The conversion ends before the
 * handler runs, so an exception from any depth leaves the documents untouched.
 */
#include "lsp/protocol.h"

namespace vcost::lsp {

using nlohmann::json;

namespace {

// A member that must be a whole number: nlohmann's own conversion would
// take 1.5 for 1.
template <class Int>
void read_integer(const json& object, const char* name, Int& out) {
  const json& v = object.at(name);
  // 302 is nlohmann's own id for a wrong type. Being a json::exception, this takes the same path
  // as the library's own errors. 2 passes, while 2.0 is stored as a float and is refused.
  if (!v.is_number_integer()) throw json::type_error::create(302, std::string(name) + " is not a whole number", &v);
  out = v.get<Int>();
}

// A member that must be a string (nlohmann's own check).
void read_string(const json& object, const char* name, std::string& out) { object.at(name).get_to(out); }

}  // namespace

void from_json(const json& j, Position& p) {
  read_integer(j, "line", p.line);
  read_integer(j, "character", p.character);
}

void from_json(const json& j, Range& r) {
  j.at("start").get_to(r.start);
  j.at("end").get_to(r.end);
}

void from_json(const json& j, TextDocumentIdentifier& d) { read_string(j, "uri", d.uri); }

void from_json(const json& j, VersionedTextDocumentIdentifier& d) {
  read_string(j, "uri", d.uri);
  // Required here, unlike at opening: a change without a whole version is dropped with a logged
  // warning.
  read_integer(j, "version", d.version);
}

void from_json(const json& j, TextDocumentItem& d) {
  read_string(j, "uri", d.uri);
  // languageId and version are required by the protocol but nothing hangs
  // on them here: an editor that leaves them out is still served.
  if (const auto it = j.find("languageId"); it != j.end() && it->is_string()) d.language_id = it->get<std::string>();
  // A version of another type, such as "3" or 1.5, also leaves the default 0.
  if (const auto it = j.find("version"); it != j.end() && it->is_number_integer()) d.version = it->get<std::int64_t>();
  read_string(j, "text", d.text);
}

void from_json(const json& j, TextDocumentPositionParams& p) {
  j.at("textDocument").get_to(p.text_document);
  j.at("position").get_to(p.position);
}

void from_json(const json& j, CodeActionParams& p) {
  j.at("textDocument").get_to(p.text_document);
  j.at("range").get_to(p.range);
  if (const auto it = j.find("context"); it != j.end()) p.context = *it;
}

void from_json(const json& j, DidOpenTextDocumentParams& p) { j.at("textDocument").get_to(p.text_document); }

void from_json(const json& j, TextDocumentContentChangeEvent& c) {
  // A null range counts as absent, so the text replaces the whole document; a malformed one
  // throws.
  if (const auto it = j.find("range"); it != j.end() && !it->is_null()) c.range = it->get<Range>();
  read_string(j, "text", c.text);
}

void from_json(const json& j, DidChangeTextDocumentParams& p) {
  j.at("textDocument").get_to(p.text_document);
  // Array order is kept, since each range refers to the text left by the change before it.
  j.at("contentChanges").get_to(p.content_changes);
}

void from_json(const json& j, DidCloseTextDocumentParams& p) { j.at("textDocument").get_to(p.text_document); }

void from_json(const json& j, DidSaveTextDocumentParams& p) { j.at("textDocument").get_to(p.text_document); }

void from_json(const json& j, DidChangeConfigurationParams& p) {
  // Left null when absent, which settings_from_json turns down, so the current settings stay.
  if (const auto it = j.find("settings"); it != j.end()) p.settings = *it;
}

void from_json(const json& j, FileEvent& e) {
  read_string(j, "uri", e.uri);
  read_integer(j, "type", e.type);
}

void from_json(const json& j, DidChangeWatchedFilesParams& p) { j.at("changes").get_to(p.changes); }

void to_json(json& j, const Position& p) { j = {{"line", p.line}, {"character", p.character}}; }

// Each inner list is a pair led by a string, so nlohmann builds an object, not an array.
void to_json(json& j, const Range& r) { j = {{"start", r.start}, {"end", r.end}}; }

}  // namespace vcost::lsp
