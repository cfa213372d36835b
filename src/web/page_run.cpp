#include "web/page_run.h"

#include <sstream>

#include "driver/json_output.h"
#include "driver/outcome.h"
#include "driver/text_output.h"

namespace vcost::web {

PageRun run_for_page(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"vcost_mx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const Outcome outcome = compute_outcome(static_cast<int>(args.size() + 1), argv.data());
  std::ostringstream text;
  write_text(outcome, text);
  std::ostringstream json;
  write_json(outcome, json);
  return PageRun{std::move(text).str(), std::move(json).str()};
}

}  // namespace vcost::web

namespace {
// The last run's renderings, read by the page through the functions below.
vcost::web::PageRun& last_run() {
  static vcost::web::PageRun run;
  return run;
}
}  // namespace

extern "C" {

int vcost_page_run(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  last_run() = vcost::web::run_for_page(args);
  return 0;
}

const char* vcost_page_text() { return last_run().text.c_str(); }
std::size_t vcost_page_text_size() { return last_run().text.size(); }
const char* vcost_page_json() { return last_run().json.c_str(); }
std::size_t vcost_page_json_size() { return last_run().json.size(); }
}
