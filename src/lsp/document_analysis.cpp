#include "lsp/document_analysis.h"

#include <optional>
#include <mutex>
#include <set>
#include <string>

#include "lsp/uri.h"
#include "run/outcome.h"
#include "text/numbers.h"
#include "text/path_names.h"

namespace vcost::lsp {

namespace {

// The command line's rules for the editor's settings: a value out of range
// counts as not given.
CostInputs cost_inputs(const LspSettings& s, bool& all_given) {
  CostInputs in;
  const bool runtime = s.runtime && is_valid_runtime(*s.runtime);
  const bool agents = s.agents && is_valid_agent_count(*s.agents);
  const bool rate = s.rate && is_valid_rate(*s.rate);
  in.runtime = runtime ? *s.runtime : 1.0;
  in.agents = agents ? *s.agents : 1;
  in.rate = rate ? *s.rate : 0.0;
  in.itn_override = s.itn_override && is_valid_itn_override(*s.itn_override) ? *s.itn_override : kNoItnOverride;
  all_given = runtime && agents && rate;
  return in;
}

std::string figure(const std::optional<long long>& v) { return v ? format_int(*v) : std::string("na"); }

std::string hover_of(const Outcome& o, bool costed) {
  switch (o.kind) {
    case OutcomeKind::report: {
      const Report& r = o.report;
      std::string md = "**vcost_mx estimate**\n\n";
      md += "- Jacobian runs per iteration: " + format_int(r.jacruns_before) + " before the switch to higher order "
            "derivatives, " + figure(r.jacruns_after) + " after it\n";
      md += "- Iterations costed: " + format_int(r.itns_used) + " (NOPTMAX " + format_int(r.itns_specified) + ")\n";
      if (costed) {
        md += "- Estimated cost without mx starter file: $" + r.cost_without_text + "\n";
        md += "- Estimated cost with mx starter file: $" + r.cost_with_text + "\n";
      } else {
        md += "\nSet `vcost_mx.runtime`, `vcost_mx.agents` and `vcost_mx.rate` for the costs.\n";
      }
      return md;
    }
    case OutcomeKind::not_costed:
      return "**vcost_mx**: " + std::string(o.gate_message);
    case OutcomeKind::open_failure:
    case OutcomeKind::control_file_error: {
      const std::string n = format_int(static_cast<long long>(o.faults.size()));
      std::string md = "**vcost_mx**: " + n + (o.faults.size() == 1 ? " fault" : " faults");
      if (o.faults_truncated) md += " (reading stopped there; the file may hold more)";
      return md + ".";
    }
    case OutcomeKind::usage:
      break;
  }
  return {};
}

// A finding as the server places it. A finding in another file (an
// observation data file) stands in that file, named by the path it was
// opened by; one in the control file names none.
DocumentFault placed(const FailureMessage& f, const FileAccess& files, const std::string& control_key) {
  DocumentFault out{f.message, f.line, {}, std::string(f.code), f.columns, {}};
  // Its path may be the name as given (a warning's): taken from the folder.
  if (f.path) {
    const std::string resolved = files.resolve(*f.path);
    if (path_key(resolved) != control_key) out.path = resolved;
  }
  // An edit or a related place names its file as the finding's message does.
  const auto path_of = [&](const std::string& file) {
    if (f.file && file == *f.file) return out.path;
    std::string name = file;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    const std::string resolved = files.resolve(name);
    return path_key(resolved) == control_key ? std::string() : resolved;
  };
  for (const Fix& fix : f.fixes) {
    DocumentFix mend{fix.title, fix.preferred, {}};
    for (const TextEdit& e : fix.edits) {
      mend.edits.push_back({path_of(e.file), e.line, e.first_column, e.last_column, e.text});
    }
    out.fixes.push_back(std::move(mend));
  }
  for (const RelatedPlace& r : f.related) out.related.push_back({path_of(r.file), r.line, r.columns, r.message});
  return out;
}

}  // namespace

DocumentAnalysis analyse_control_file(const DocumentInput& input) {
  // The control file is read by its own name from its folder, as a run
  // started there reads it: its messages name it so.
  FileAccess files;
  files.folder = folder_part(input.path, kNativePathStyle);
  const std::string name(file_name_part(input.path, kNativePathStyle));
  const std::string control_key = path_key(input.path);
  // Files may be looked for from the reader's helper thread as well.
  std::mutex files_read_mutex;
  std::set<std::string> files_read;
  files.held_text = [&](const std::string& path) -> std::optional<std::string_view> {
    const std::string key = path_key(path);
    if (key == control_key) return input.text;
    {
      const std::lock_guard<std::mutex> lock(files_read_mutex);
      files_read.insert(path);
    }
    if (const auto it = input.open_texts->find(key); it != input.open_texts->end()) return it->second;
    return std::nullopt;
  };

  RunRequest request;
  request.options.all_faults = true;
  request.warnings = true;
  request.casename = name;
  request.ctlfile = name;
  bool costed = false;
  request.inputs = cost_inputs(input.settings, costed);
  request.files = &files;
  const Outcome o = compute_outcome(request);

  DocumentAnalysis result;
  result.hover_markdown = hover_of(o, costed);
  for (const FailureMessage& f : o.faults) result.faults.push_back(placed(f, files, control_key));
  for (const FailureMessage& w : o.warnings) result.warnings.push_back(placed(w, files, control_key));
  result.files_read.assign(files_read.begin(), files_read.end());
  return result;
}

}  // namespace vcost::lsp
