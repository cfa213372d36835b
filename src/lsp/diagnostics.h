// Findings of a reading turned into the protocol's diagnostics and code
// actions, grouped by the file they lie in: the one place that decides on
// which URI a finding is published and where in that file it stands.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/fault_page.h"
#include "lsp/positions.h"

namespace vcost::lsp {

// A finding as published: its diagnostic, and the code actions of its
// fixes (without their "diagnostics", which is the diagnostic itself).
struct PublishedFinding {
  nlohmann::json diagnostic;
  nlohmann::json actions;
};

// Where a file stands: its URI, and its lines where its text is known (the
// control file's, or a file open in the editor); null lines: not known.
struct FilePlace {
  std::string uri;
  const LineIndex* lines = nullptr;
};

// The place of a file as a finding names it (DocumentFault::path): empty for
// the control file.
using PlaceFile = std::function<FilePlace(const std::string& path)>;

// The findings of `analysis` (taken from it) by the URI of the file they lie
// in: faults as errors, warnings as warnings, each on its entry (the whole
// line where it names none, the first line of the control file where it
// names no line), its code linked by `code_link` where that gives a link,
// the places elsewhere that bear on it as its relatedInformation.
std::map<std::string, std::vector<PublishedFinding>> findings_by_file(DocumentAnalysis& analysis,
                                                                     const PlaceFile& place,
                                                                     const CodeLink& code_link,
                                                                     PositionEncoding encoding);

}  // namespace vcost::lsp
