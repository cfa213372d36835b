// What the language server asks of a reading of a control file, and what it
// gets back. The server knows nothing of the control-file format: it hands
// the editor's text of a document to an Analyse function and turns the
// answer into diagnostics, quick fixes and a hover.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"

namespace vcost::lsp {

// The run settings the editor gives (initializationOptions, or the section
// "vcost_mx" of workspace/didChangeConfiguration), as on the command line.
// A setting is absent when the editor gives none or gives a value of the
// wrong type (not a finite number; for agents and itn_override, not a whole
// number). Ranges (runtime > 0, agents > 0, ...) are not checked here: the
// analysis applies the command line's rules to them.
struct LspSettings {
  std::optional<double> runtime;
  std::optional<int> agents;
  std::optional<double> rate;
  std::optional<int> itn_override;

  bool operator==(const LspSettings&) const = default;
};

// One exact change of a file: characters first_column to last_column
// (from 1, UTF-8 sequences, inclusive) of line `line` (from 1) become
// `text`; first_column = last_column + 1 inserts before first_column.
struct DocumentEdit {
  std::string path;  // the file it changes, named as DocumentFault::path names one
  long long line = 0;
  int first_column = 0;
  int last_column = 0;
  std::string text;
};

// A mend offered for a finding: its edits are applied together.
struct DocumentFix {
  std::string title;
  bool preferred = false;  // the one mend that the finding's own cause calls for
  std::vector<DocumentEdit> edits;
};

// A place elsewhere that bears on a finding (the section header a count is
// held against), and what it shows there.
struct DocumentRelated {
  std::string path;  // the file it lies in, named as DocumentFault::path names one
  long long line = 0;  // from 1
  std::optional<Columns> columns{};  // none: the whole line
  std::string message;
};

// One finding of a reading: a fault, or a warning.
struct DocumentFault {
  std::string message;             // the whole message, on one line
  std::optional<long long> line;   // the line it names, counted from 1; none: no line
  std::string path;                // UTF-8 name of the file it names; empty: the control file.
                                   // A relative name is taken from the control file's folder.
  std::string code{};              // its stable code (docs/faults.md); empty: none
  std::optional<Columns> columns{};  // the entry at fault in the line; none: the whole line
  std::vector<DocumentFix> fixes{};
  std::vector<DocumentRelated> related{};
};

struct DocumentAnalysis {
  std::vector<DocumentFault> faults;
  // Markdown shown on hover over the first line of the control file: the
  // estimate in short, the not-costed message or the number of faults.
  // Empty: no hover.
  std::string hover_markdown;
  // What the file does not break but a careful modeller wants to know.
  std::vector<DocumentFault> warnings{};
  // UTF-8 paths of the files other than the control file that the reading
  // opened or looked for (an observation data file, one that is missing):
  // a change to one of them calls for a new reading.
  std::vector<std::string> files_read{};
};

// The texts of the documents open in the editor, by their path key (see
// path_key in lsp/uri.h); the views stay valid for the duration of one call
// of an Analyse function.
using OpenTexts = std::map<std::string, std::string_view, std::less<>>;

struct DocumentInput {
  std::string path;                          // UTF-8 path of the control file (from its file URI)
  std::string_view text;                     // the editor's text of it, not the file on disk
  const OpenTexts* open_texts = nullptr;     // every open document, this one included; never null
  LspSettings settings;
};

// Reads one control file. Called on the server's own thread, one call at a
// time. It may throw: the server then reports the failure in its log and
// leaves the document's diagnostics as they were.
using Analyse = std::function<DocumentAnalysis(const DocumentInput&)>;

}  // namespace vcost::lsp
