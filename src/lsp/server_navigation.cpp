// The navigation requests of the language server: document and workspace
// symbols, definitions, references and completion, answered from the
// DocumentNavigation of each control document's latest text, made when a
// request first needs it.
#include <algorithm>
#include <string>
#include <string_view>

#include "lsp/positions.h"
#include "lsp/server.h"

namespace vcost::lsp {

namespace {

using nlohmann::json;

// The most names a workspace search answers with.
constexpr std::size_t kMostWorkspaceSymbols = 1000;

// The protocol's symbol kinds.
int symbol_kind(SymbolRole role) {
  // The switch lists each role without a default. prior_equation breaks out to the return after
  // it, which also gives a value outside the enumeration a valid kind.
  switch (role) {
    case SymbolRole::section:
      return 3;  // Namespace
    case SymbolRole::parameter_group:
    case SymbolRole::observation_group:
      return 5;  // Class
    case SymbolRole::parameter:
      return 13;  // Variable
    case SymbolRole::secondary_parameter:
      return 12;  // Function: an equation defines it
    case SymbolRole::observation:
      return 8;  // Field
    case SymbolRole::prior_equation:
      break;
  }
  return 7;  // Property
}

std::string_view role_name(SymbolRole role) {
  switch (role) {
    case SymbolRole::section:
      return "section";
    case SymbolRole::parameter_group:
      return "parameter group";
    case SymbolRole::parameter:
      return "parameter";
    case SymbolRole::secondary_parameter:
      return "secondary parameter";
    case SymbolRole::observation_group:
      return "observation group";
    case SymbolRole::observation:
      return "observation";
    case SymbolRole::prior_equation:
      break;
  }
  return "prior information";
}

// The protocol's completion item kinds.
int completion_kind(ChoiceRole role) {
  switch (role) {
    case ChoiceRole::section_header:
      return 9;  // Module
    case ChoiceRole::word:
    case ChoiceRole::option_word:
      return 14;  // Keyword
    case ChoiceRole::keyword:
      return 10;  // Property
    case ChoiceRole::group_name:
      break;
  }
  return 7;  // Class
}

json range_of(const LineIndex& lines, const NamePlace& p, PositionEncoding encoding) {
  return text_range(&lines, p.line - 1, p.columns, encoding);
}

json location(const std::string& uri, const LineIndex& lines, const NamePlace& p, PositionEncoding encoding) {
  return {{"uri", uri}, {"range", range_of(lines, p, encoding)}};
}

json document_symbol(const LineIndex& lines, const OutlineSymbol& s, PositionEncoding encoding) {
  const long long last = std::max(s.last_line, s.line) - 1;
  json symbol = {{"name", s.name},
                 {"kind", symbol_kind(s.role)},
                 {"range",
                  {{"start", position(s.line - 1, 0)}, {"end", text_range(&lines, last, std::nullopt, encoding)["end"]}}},
                 {"selectionRange", range_of(lines, {s.line, s.selection}, encoding)}};
  if (s.role != SymbolRole::section) symbol["detail"] = role_name(s.role);
  json children = json::array();
  // Children are built by the same function, so the nesting of the answer follows the outline to
  // whatever depth it has.
  for (const OutlineSymbol& c : s.children) children.push_back(document_symbol(lines, c, encoding));
  symbol["children"] = std::move(children);
  return symbol;
}

}  // namespace

void LanguageServer::add_navigation_capabilities(json& capabilities) const {
  if (!navigate_) return;
  capabilities["documentSymbolProvider"] = true;
  capabilities["workspaceSymbolProvider"] = true;
  capabilities["definitionProvider"] = true;
  capabilities["referencesProvider"] = true;
  capabilities["completionProvider"] = {{"triggerCharacters", {"*"}}};
}

const DocumentNavigation* LanguageServer::navigation_of(const StoredDocument& doc) {
  DocumentState& state = states_[doc.uri];
  // Null stands both for a server without navigation and for a document not read as a control
  // file; callers turn it into an empty answer.
  if (!navigate_ || !state.control) return nullptr;
  // The result is kept in the document's state, which owns it, so further requests on the same
  // text do not read it again. Callers borrow the pointer for the length of one request.
  if (!state.navigation) state.navigation = navigate_(doc.text());
  return state.navigation.get();
}

// Answers the navigation methods by name. The workspace search comes first because its parameters
// name no document. A missing or mistyped field makes the json library throw, which the request
// handler's caller answers with InvalidParams.
json LanguageServer::navigation_request(const std::string& method, const json& params) {
  if (method == "workspace/symbol") {
    const std::string query = params.value("query", std::string());
    json found = json::array();
    // The limit is shared by all the documents: if the first gives 400 names, the next is asked
    // for at most 600.
    std::size_t room = kMostWorkspaceSymbols;
    for (const std::string& uri : documents_.uris()) {
      const StoredDocument* doc = documents_.find(uri);
      const DocumentNavigation* nav = doc != nullptr ? navigation_of(*doc) : nullptr;
      if (nav == nullptr || room == 0) continue;
      const LineIndex& lines = doc->lines();
      for (const FoundName& n : nav->names_matching(query, room)) {
        json symbol = {{"name", n.name},
                       {"kind", symbol_kind(n.role)},
                       {"location", location(uri, lines, n.place, encoding_)}};
        if (!n.section.empty()) symbol["containerName"] = n.section;
        found.push_back(std::move(symbol));
        --room;
      }
    }
    return found;
  }

  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  const StoredDocument* doc = documents_.find(uri);
  const DocumentNavigation* nav = doc != nullptr ? navigation_of(*doc) : nullptr;
  if (method == "textDocument/documentSymbol") {
    json symbols = json::array();
    if (nav == nullptr) return symbols;
    const LineIndex& lines = doc->lines();
    for (const OutlineSymbol& s : nav->symbols()) symbols.push_back(document_symbol(lines, s, encoding_));
    return symbols;
  }

  const json& pos = params.at("position");
  const long long line = pos.at("line").get<long long>();
  const long long character = pos.at("character").get<long long>();
  const bool references = method == "textDocument/references";
  // The position is read before this test, so malformed parameters are refused even where there is
  // nothing to navigate. An empty answer is a list for references and null for the other methods.
  if (nav == nullptr || line < 0) return references ? json::array() : json(nullptr);
  const LineIndex& lines = doc->lines();
  if (line >= lines.count()) return references ? json::array() : json(nullptr);
  const std::string_view text = lines.line(line);
  const int column = column_at_offset(text, character, encoding_);

  if (method == "textDocument/definition") {
    // The request's line counts from 0 and the navigation's from 1, hence line + 1 here and in the
    // calls below.
    const std::optional<NamePlace> d = nav->definition(line + 1, column);
    return d ? location(uri, lines, *d, encoding_) : json(nullptr);
  }
  if (references) {
    // The context is optional here: when it is absent or not an object, the declaration is left
    // out of the references.
    const json* context = params.contains("context") ? &params["context"] : nullptr;
    const bool declaration = context != nullptr && context->is_object() && context->value("includeDeclaration", false);
    json found = json::array();
    for (const NamePlace& p : nav->references(line + 1, column, declaration)) {
      found.push_back(location(uri, lines, p, encoding_));
    }
    return found;
  }
  // textDocument/completion
  const WritingChoices choices = nav->choices_at(text, line + 1, column);
  json items = json::array();
  // The edit covers what is already typed and stops before the cursor: with first_column 5 and the
  // cursor at column 8, it gets columns 5 and 7. Sending this range with each item keeps the
  // client from choosing one by its own idea of a word.
  const json replaced = text_range(&lines, line, Columns{choices.first_column, column - 1}, encoding_);
  for (const WritingChoices::Choice& c : choices.choices) {
    items.push_back({{"label", c.text},
                     {"kind", completion_kind(c.role)},
                     {"textEdit", {{"range", replaced}, {"newText", c.text}}}});
  }
  // isIncomplete false lets the client narrow this list itself as typing goes on, without asking
  // again.
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace vcost::lsp
