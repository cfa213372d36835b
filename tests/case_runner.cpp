// Runs one end-to-end case: the real binary, in the case folder (or in the
// folder named, relative to it, by the case's "workdir" file), with the
// arguments of the folder's "args" file (one argument per line; no file or
// an empty file means no arguments). Standard output must equal the
// "expected" file byte for byte and the exit status must be 0.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

void show_difference(const std::string& want, const std::string& got) {
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  size_t line = 1 + static_cast<size_t>(std::count(want.begin(), want.begin() + static_cast<long>(i), '\n'));
  std::cerr << "output differs at byte " << i << " (line " << line << ")\n"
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
  std::vector<std::string> args = read_args(dir + "/args");
  std::string workdir = dir;
  std::string relative;
  if (read_file(dir + "/workdir", relative)) {
    while (!relative.empty() && (relative.back() == '\n' || relative.back() == '\r')) relative.pop_back();
    workdir = dir + "/" + relative;
  }

  int pipefd[2];
  if (pipe(pipefd) != 0) {
    std::perror("pipe");
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    close(pipefd[0]);
    dup2(pipefd[1], STDOUT_FILENO);
    close(pipefd[1]);
    if (chdir(workdir.c_str()) != 0) _exit(126);
    std::vector<char*> cargv;
    cargv.push_back(const_cast<char*>(binary.c_str()));
    for (auto& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(binary.c_str(), cargv.data());
    _exit(127);
  }
  close(pipefd[1]);
  std::string actual;
  char buf[65536];
  for (;;) {
    ssize_t n = read(pipefd[0], buf, sizeof buf);
    if (n > 0) {
      actual.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipefd[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  bool ok = true;
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    std::cerr << "exit status is not 0 (wait status " << wstatus << ")\n";
    ok = false;
  }
  if (actual != expected) {
    show_difference(expected, actual);
    ok = false;
  }
  return ok ? 0 : 1;
}
