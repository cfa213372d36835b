// The parameters of the protocol's messages that the server reads, as typed
// values read by nlohmann's from_json. A member the protocol requires that
// is missing or of the wrong type makes from_json throw a json::exception:
// a request is then answered with InvalidParams. Members the server does
// not read are not declared; optional members are std::optional.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vcost::lsp {

// Lines from 0; characters in the units of the position encoding agreed at
// initialize (UTF-16 code units unless the client offered UTF-8).
struct Position {
  long long line = 0;
  long long character = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;
  friend bool operator==(const Range&, const Range&) = default;
};

struct TextDocumentIdentifier {
  std::string uri;
};

struct VersionedTextDocumentIdentifier {
  std::string uri;
  std::int64_t version = 0;
};

struct TextDocumentItem {
  std::string uri;
  std::string language_id;
  std::int64_t version = 0;
  std::string text;
};

struct TextDocumentPositionParams {
  TextDocumentIdentifier text_document;
  Position position;
};

struct CodeActionParams {
  TextDocumentIdentifier text_document;
  Range range;
  nlohmann::json context;  // null when absent; its members are read leniently
};

struct DidOpenTextDocumentParams {
  TextDocumentItem text_document;
};

// A change of a document's text: `range` replaced by `text`, or without a
// range the whole text.
struct TextDocumentContentChangeEvent {
  std::optional<Range> range;
  std::string text;
};

struct DidChangeTextDocumentParams {
  VersionedTextDocumentIdentifier text_document;
  std::vector<TextDocumentContentChangeEvent> content_changes;
};

struct DidCloseTextDocumentParams {
  TextDocumentIdentifier text_document;
};

struct DidSaveTextDocumentParams {
  TextDocumentIdentifier text_document;
};

struct DidChangeConfigurationParams {
  nlohmann::json settings;  // null when absent
};

// FileChangeType: 1 created, 2 changed, 3 deleted.
struct FileEvent {
  std::string uri;
  int type = 0;
};

struct DidChangeWatchedFilesParams {
  std::vector<FileEvent> changes;
};

void from_json(const nlohmann::json& j, Position& p);
void from_json(const nlohmann::json& j, Range& r);
void from_json(const nlohmann::json& j, TextDocumentIdentifier& d);
void from_json(const nlohmann::json& j, VersionedTextDocumentIdentifier& d);
void from_json(const nlohmann::json& j, TextDocumentItem& d);
void from_json(const nlohmann::json& j, TextDocumentPositionParams& p);
void from_json(const nlohmann::json& j, CodeActionParams& p);
void from_json(const nlohmann::json& j, DidOpenTextDocumentParams& p);
void from_json(const nlohmann::json& j, TextDocumentContentChangeEvent& c);
void from_json(const nlohmann::json& j, DidChangeTextDocumentParams& p);
void from_json(const nlohmann::json& j, DidCloseTextDocumentParams& p);
void from_json(const nlohmann::json& j, DidSaveTextDocumentParams& p);
void from_json(const nlohmann::json& j, DidChangeConfigurationParams& p);
void from_json(const nlohmann::json& j, FileEvent& e);
void from_json(const nlohmann::json& j, DidChangeWatchedFilesParams& p);

void to_json(nlohmann::json& j, const Position& p);
void to_json(nlohmann::json& j, const Range& r);

}  // namespace vcost::lsp
