/*
 * A lone --version is answered before any outcome is computed; otherwise one outcome, computed
 * from the arguments, feeds both the chosen writer and the refusal line.
 */
#include "cli/run.h"

#include <sstream>
#include <string_view>

#include "output/json_output.h"
#include "run/outcome.h"
#include "output/text_output.h"
#include "version.h"

namespace vcost {

int run_vcost_mx(int argc, const char* const* argv, std::ostream& out, std::ostream& errors) {
  if (argc == 2 && argv[1] != nullptr && std::string_view(argv[1]) == "--version") {
    out << "vcost_mx " << kVersion << '\n';
    return 0;
  }
  const Outcome outcome = compute_outcome(argc, argv);
  if (outcome.options.json) {
    write_json(outcome, out);
  } else {
    write_text(outcome, out);
  }
  // Tested after either writer has run, so a refusal reaches errors with --json too; an empty
  // refusal adds no line.
  if (outcome.kind == OutcomeKind::usage && !outcome.usage.refusal.empty()) {
    errors << "vcost_mx: " << outcome.usage.refusal << '\n';
  }
  return 0;
}

int run_vcost_mx(int argc, const char* const* argv, std::ostream& out) {
  std::ostringstream discarded;
  return run_vcost_mx(argc, argv, out, discarded);
}

}  // namespace vcost
