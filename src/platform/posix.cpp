#if !defined(_WIN32)

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/arguments.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "platform/standard_output.h"

namespace vcost::platform {

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
  std::vector<std::string> out;
  for (int i = 0; i < argc; ++i) out.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return out;
}

std::string program_path() {
  // Linux names the executable under /proc; a system without it tells nothing.
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

void write_standard_output(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& workdir) {
  ProgramRun run;
  int pipefd[2];
  if (::pipe(pipefd) != 0) return run;
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv_text) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    return run;
  }
  if (pid == 0) {
    ::close(pipefd[0]);
    ::dup2(pipefd[1], STDOUT_FILENO);
    ::close(pipefd[1]);
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), cargv.data());
    ::_exit(127);
  }
  ::close(pipefd[1]);
  std::string buf(65536, '\0');
  for (;;) {
    const ssize_t n = ::read(pipefd[0], buf.data(), buf.size());
    if (n > 0) {
      run.output.append(buf.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipefd[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  run.started = !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127);
  if (WIFEXITED(wstatus)) run.exit_status = WEXITSTATUS(wstatus);
  return run;
}

}  // namespace vcost::platform

#endif
