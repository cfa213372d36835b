// The documents the editor holds open: each one's text at its latest
// version with the lines of it, and for a file URI its path; and the texts
// of the open files by path key, as a reading looks them up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lsp/analysis.h"
#include "lsp/positions.h"
#include "lsp/protocol.h"

namespace vcost::lsp {

class StoredDocument {
 public:
  std::string uri;
  std::int64_t version = 0;
  bool is_file = false;  // a file URI: `path` and `key` are set
  std::string path;      // UTF-8 path
  std::string key;       // path_key(path)

  const std::string& text() const { return text_; }
  // The lines of text(), kept up to date by every change.
  const LineIndex& lines() const {
    lines_.rebind(text_);
    return lines_;
  }

 private:
  friend class DocumentStore;
  std::string text_;
  mutable LineIndex lines_;
};

class DocumentStore {
 public:
  // Opens `uri` with `text` at `version`, in place of any document of that URI.
  StoredDocument& open(const std::string& uri, std::int64_t version, std::string text);

  // The open document of `uri`; null when none.
  StoredDocument* find(const std::string& uri);
  const StoredDocument* find(const std::string& uri) const;

  // The open file document whose path has key `key`; null when none.
  const StoredDocument* find_by_key(const std::string& key) const;

  // Applies `changes` to the document's text in their order (each range in
  // the text the ones before it made) and takes `version`. A change with a
  // range moves only the text after it, whatever the text's size.
  void change(StoredDocument& doc, std::int64_t version, std::vector<TextDocumentContentChangeEvent>& changes,
              PositionEncoding encoding);

  // Takes `uri` out; nothing when it is not open.
  void close(const std::string& uri);

  // The texts of the open file documents by path key; valid until the next
  // change of the store.
  const OpenTexts& open_texts() const { return open_texts_; }

  // Every open document's URI.
  std::vector<std::string> uris() const;

 private:
  void share_text(const StoredDocument& doc);

  std::unordered_map<std::string, StoredDocument> documents_;    // by URI
  OpenTexts open_texts_;                                         // file documents' texts by path key
  std::unordered_map<std::string, std::string> uri_by_key_;      // file documents' URIs by path key
};

}  // namespace vcost::lsp
