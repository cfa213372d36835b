/*
 * Builds the protocol's JSON in one pass, faults first and then warnings, so in each URI's list
 * the errors come before the warnings. The paths of findings, related places and edits all go
 * through `place`, which gives the URI to write and the lines that text_range gets with the
 * columns. Messages, titles and new texts are moved out of the analysis on the way, so it can be
 * converted only once.
 */
#include "lsp/diagnostics.h"

#include <utility>

namespace vcost::lsp {

using nlohmann::json;

namespace {

constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

// Lines are counted from 0 in the protocol, from 1 by the reader.
long long protocol_line(long long line) { return line > 1 ? line - 1 : 0; }

}  // namespace

std::map<std::string, std::vector<PublishedFinding>> findings_by_file(DocumentAnalysis& analysis,
                                                                     const PlaceFile& place,
                                                                     const CodeLink& code_link,
                                                                     PositionEncoding encoding) {
  std::map<std::string, std::vector<PublishedFinding>> by_file;
  const auto add = [&](DocumentFault& finding, int severity) {
    // A finding naming no line stands on the first line of the control file.
    const FilePlace at = place(finding.line ? finding.path : std::string());
    const long long line = finding.line ? protocol_line(*finding.line) : 0;
    PublishedFinding p;
    // Columns count only together with a line: without one they are dropped, as they would
    // otherwise mark part of the control file's first line.
    p.diagnostic = {{"range", text_range(at.lines, line, finding.line ? finding.columns : std::nullopt, encoding)},
                    {"severity", severity},
                    {"source", "vcost_mx"},
                    {"message", std::move(finding.message)}};
    if (!finding.related.empty()) {
      json related = json::array();
      for (DocumentRelated& r : finding.related) {
        const FilePlace in = place(r.path);
        related.push_back({{"location",
                            {{"uri", in.uri}, {"range", text_range(in.lines, protocol_line(r.line), r.columns, encoding)}}},
                           {"message", std::move(r.message)}});
      }
      p.diagnostic["relatedInformation"] = std::move(related);
    }
    if (!finding.code.empty()) {
      p.diagnostic["code"] = finding.code;
      // `code_link` may itself be unset, so it is tested before the call.
      if (const std::string href = code_link ? code_link(finding.code) : std::string(); !href.empty())
        p.diagnostic["codeDescription"] = {{"href", href}};
    }
    p.actions = json::array();
    for (DocumentFix& fix : finding.fixes) {
      json changes = json::object();
      for (DocumentEdit& e : fix.edits) {
        const FilePlace in = place(e.path);
        // Indexing with a new URI inserts a null, which becomes an array on the first edit; later
        // edits of the same file join that array.
        json& edits = changes[in.uri];
        if (edits.is_null()) edits = json::array();
        // An insertion before column 5 is passed on as columns 5 to 4.
        const Columns columns{e.first_column, e.last_column};
        edits.push_back({{"range", text_range(in.lines, protocol_line(e.line), columns, encoding)},
                         {"newText", std::move(e.text)}});
      }
      p.actions.push_back({{"title", std::move(fix.title)},
                           {"kind", "quickfix"},
                           {"isPreferred", fix.preferred},
                           {"edit", {{"changes", std::move(changes)}}}});
    }
    // A file without findings has no entry here, not an empty list.
    by_file[at.uri].push_back(std::move(p));
  };
  for (DocumentFault& fault : analysis.faults) add(fault, kSeverityError);
  for (DocumentFault& warning : analysis.warnings) add(warning, kSeverityWarning);
  return by_file;
}

}  // namespace vcost::lsp
