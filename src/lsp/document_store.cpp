/*
 * Keeps the editor's open documents by URI, and for file URIs two further maps by path key, one to
 * the URI and one to the text. Opening, changing and closing keep the three in step: after each
 * edit the shared text is set anew, and closing removes the entries a document holds.
 */
#include "lsp/document_store.h"

#include <optional>
#include <utility>

#include "lsp/uri.h"

namespace vcost::lsp {

// Closing first drops the old document's key entries. When another open URI has the same key, this
// one takes the key over.
StoredDocument& DocumentStore::open(const std::string& uri, std::int64_t version, std::string text) {
  close(uri);
  StoredDocument& doc = documents_[uri];
  doc.uri = uri;
  doc.version = version;
  if (std::optional<std::string> path = file_uri_to_path(uri)) {
    doc.is_file = true;
    doc.path = std::move(*path);
    doc.key = path_key(doc.path);
    uri_by_key_[doc.key] = uri;
  }
  // The text must be in its final place before the index is built, because the index looks into
  // it.
  doc.text_ = std::move(text);
  doc.lines_ = LineIndex(doc.text_);
  share_text(doc);
  return doc;
}

StoredDocument* DocumentStore::find(const std::string& uri) {
  const auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

const StoredDocument* DocumentStore::find(const std::string& uri) const {
  const auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

const StoredDocument* DocumentStore::find_by_key(const std::string& key) const {
  const auto it = uri_by_key_.find(key);
  return it == uri_by_key_.end() ? nullptr : find(it->second);
}

void DocumentStore::change(StoredDocument& doc, std::int64_t version,
                           std::vector<TextDocumentContentChangeEvent>& changes, PositionEncoding encoding) {
  // Each change is applied to the text and line index left by the one before, so the order
  // matters.
  for (TextDocumentContentChangeEvent& c : changes) {
    if (c.range) {
      apply_change(doc.text_, doc.lines_, c.range, c.text, encoding);
    } else {
      doc.text_ = std::move(c.text);
      doc.lines_ = LineIndex(doc.text_);
    }
  }
  doc.version = version;
  share_text(doc);
}

void DocumentStore::close(const std::string& uri) {
  const auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  const StoredDocument& doc = it->second;
  if (doc.is_file) {
    // The key's entries go only if this URI still holds the key; otherwise closing it would hide
    // the document that took the key over.
    if (const auto k = uri_by_key_.find(doc.key); k != uri_by_key_.end() && k->second == doc.uri) {
      uri_by_key_.erase(k);
      open_texts_.erase(doc.key);
    }
  }
  // Erased last, since `doc` refers into this entry and its key is read above.
  documents_.erase(it);
}

std::vector<std::string> DocumentStore::uris() const {
  std::vector<std::string> out;
  out.reserve(documents_.size());
  for (const auto& [uri, doc] : documents_) out.push_back(uri);
  return out;
}

// The text may have moved (a change that grew it): its view is taken again.
void DocumentStore::share_text(const StoredDocument& doc) {
  if (doc.is_file && uri_by_key_[doc.key] == doc.uri) open_texts_[doc.key] = doc.text_;
}

}  // namespace vcost::lsp
