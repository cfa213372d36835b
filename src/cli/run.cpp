#include "cli/run.h"

#include "output/json_output.h"
#include "run/outcome.h"
#include "output/text_output.h"

namespace vcost {

int run_vcost_mx(int argc, const char* const* argv, std::ostream& out) {
  const Outcome outcome = compute_outcome(argc, argv);
  if (outcome.options.json) {
    write_json(outcome, out);
  } else {
    write_text(outcome, out);
  }
  return 0;
}

}  // namespace vcost
