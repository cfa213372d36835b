#include "lsp/document_analysis.h"

#include <optional>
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

}  // namespace

DocumentAnalysis analyse_control_file(const DocumentInput& input) {
  // The control file is read by its own name from its folder, as a run
  // started there reads it: its messages name it so.
  FileAccess files;
  files.folder = folder_part(input.path, kNativePathStyle);
  const std::string name(file_name_part(input.path, kNativePathStyle));
  const std::string control_key = path_key(input.path);
  files.held_text = [&](const std::string& path) -> std::optional<std::string_view> {
    const std::string key = path_key(path);
    if (key == control_key) return input.text;
    if (const auto it = input.open_texts->find(key); it != input.open_texts->end()) return it->second;
    return std::nullopt;
  };

  RunRequest request;
  request.options.all_faults = true;
  request.casename = name;
  request.ctlfile = name;
  bool costed = false;
  request.inputs = cost_inputs(input.settings, costed);
  request.files = &files;
  const Outcome o = compute_outcome(request);

  DocumentAnalysis result;
  result.hover_markdown = hover_of(o, costed);
  for (const FailureMessage& f : o.faults) {
    DocumentFault fault{f.message, f.line, {}};
    // A fault in another file (an observation data file, a schedule file)
    // stands in that file; the server places it there.
    if (f.path && path_key(*f.path) != control_key) fault.path = *f.path;
    result.faults.push_back(std::move(fault));
  }
  return result;
}

}  // namespace vcost::lsp
