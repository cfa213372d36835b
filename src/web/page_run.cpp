#include "web/page_run.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "output/json_output.h"
#include "output/text_output.h"
#include "run/control_file_name.h"
#include "run/outcome.h"

namespace vcost::web {

namespace {

// A stream into a string that grows it by appending: a string stream's
// buffer is zero-filled to its whole capacity each time it grows, which
// costs as much as the writing itself on a planning table of many rows.
class AppendBuffer : public std::streambuf {
 public:
  explicit AppendBuffer(std::string& out) : out_(out) {}

 protected:
  int_type overflow(int_type ch) override {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) out_.push_back(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    out_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& out_;
};

}  // namespace

PageRun run_for_page(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"vcost_mx"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  // The page lists the warnings whatever its command line: its JSON object
  // always holds them (the text prints them only with --all-faults).
  const Outcome outcome = compute_outcome(static_cast<int>(args.size() + 1), argv.data(), /*warnings=*/true);
  PageRun run;
  AppendBuffer text_buffer(run.text);
  std::ostream text(&text_buffer);
  write_text(outcome, text);
  AppendBuffer without_planning_buffer(run.text_without_planning);
  std::ostream without_planning(&without_planning_buffer);
  write_text_without_planning(outcome, without_planning);
  AppendBuffer json_buffer(run.json);
  std::ostream json(&json_buffer);
  write_json(outcome, json);
  return run;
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
const char* vcost_page_text_without_planning() { return last_run().text_without_planning.c_str(); }
std::size_t vcost_page_text_without_planning_size() { return last_run().text_without_planning.size(); }
int vcost_page_case_name(char* file_name) {
  const std::optional<std::string_view> case_name = vcost::case_name_of_control_file(file_name);
  if (!case_name) return -1;
  file_name[case_name->size()] = '\0';
  return static_cast<int>(case_name->size());
}

const char* vcost_page_json() { return last_run().json.c_str(); }
std::size_t vcost_page_json_size() { return last_run().json.size(); }
}
