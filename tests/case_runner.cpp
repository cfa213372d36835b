// Runs one end-to-end case: the real binary, in the case folder (or in the
// folder named, relative to it, by the case's "workdir" file), with the
// arguments of the folder's "args" file (one argument per line; no file or
// an empty file means no arguments). Standard output must equal the
// "expected" file byte for byte and the exit status must be 0. Standard
// error must equal the "expected_stderr" file byte for byte, or be empty
// where the case has none.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "program_output.h"

namespace {

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::vector<std::string> read_args(const std::string& path) {
  std::vector<std::string> args;
  std::string text;
  if (!read_file(path, text)) return args;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) args.push_back(cur);
  return args;
}

void show_difference(const std::string& stream, const std::string& want, const std::string& got) {
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  size_t line = 1 + static_cast<size_t>(std::count(want.begin(), want.begin() + static_cast<long>(i), '\n'));
  std::cerr << stream << " differs at byte " << i << " (line " << line << ")\n"
            << "---- expected ----\n" << want << "---- actual ----\n" << got << "----\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vcost_case_runner <binary> <case folder>\n";
    return 2;
  }
  const std::string binary = argv[1];
  const std::string dir = argv[2];
  std::string expected;
  if (!read_file(dir + "/expected", expected)) {
    std::cerr << "cannot read " << dir << "/expected\n";
    return 2;
  }
  std::string expected_errors;  // nothing on standard error, unless the case says what
  read_file(dir + "/expected_stderr", expected_errors);
  std::vector<std::string> args = read_args(dir + "/args");
  std::string workdir = dir;
  std::string relative;
  if (read_file(dir + "/workdir", relative)) {
    while (!relative.empty() && (relative.back() == '\n' || relative.back() == '\r')) relative.pop_back();
    workdir = dir + "/" + relative;
  }

  const vcost::platform::ProgramRun run = vcost::platform::run_program(binary, args, workdir);
  if (!run.started) {
    std::cerr << "cannot run " << binary << " in " << workdir << "\n";
    return 2;
  }
  const std::string actual = vcost::testing_support::system_line_ends_removed(run.output);
  bool ok = true;
  if (run.exit_status != 0) {
    std::cerr << "exit status is " << run.exit_status << ", not 0\n";
    ok = false;
  }
  if (actual != expected) {
    show_difference("standard output", expected, actual);
    ok = false;
  }
  const std::string actual_errors = vcost::testing_support::system_line_ends_removed(run.errors);
  if (actual_errors != expected_errors) {
    show_difference("standard error", expected_errors, actual_errors);
    ok = false;
  }
  return ok ? 0 : 1;
}
