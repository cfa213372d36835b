// The web page's entry into the run: the page's form becomes a command line,
// the control file is read once, and the one outcome is rendered by both
// printers. The page renders from the JSON object; it shows the text the
// command line prints as it is, without the planning table, which it draws
// and tabulates from the object's rows.
//
// The functions of the C interface below are what the page's worker calls in
// the WebAssembly build (CMakeLists.txt exports them by name, so no
// Emscripten header is needed here).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vcost::web {

struct PageRun {
  std::string text;                   // what vcost_mx prints for the command line
  std::string text_without_planning;  // the same without the planning table that may end it
  std::string json;                   // what vcost_mx --json prints for the same command line
};

// Runs the tool on `args` (the arguments after the program's name; --json
// among them changes nothing) in the current folder, looking for warnings
// whatever the options: the JSON always lists them; the text, as the command
// line prints it, only with --all-faults. Never throws for any input the
// command line accepts.
PageRun run_for_page(const std::vector<std::string>& args);

}  // namespace vcost::web

extern "C" {

// Runs the tool on argv[0 .. argc-1] (the program's name not among them) and
// keeps both renderings until the next call. Returns 0.
int vcost_page_run(int argc, const char* const* argv);

// The text rendering of the last run, and its length in bytes.
const char* vcost_page_text();
std::size_t vcost_page_text_size();

// The text rendering of the last run without its planning table, and its
// length in bytes.
const char* vcost_page_text_without_planning();
std::size_t vcost_page_text_without_planning_size();

// Reads `file_name` (a file's name as the page was given it, UTF-8, ending
// in NUL): when it is a control file's name, cuts it in place to the case
// name that stands for it on the command line and returns that name's length
// in bytes; returns -1 for any other name.
int vcost_page_case_name(char* file_name);

// The JSON rendering of the last run, and its length in bytes.
const char* vcost_page_json();
std::size_t vcost_page_json_size();
}
