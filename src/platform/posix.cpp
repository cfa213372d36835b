/*
 * Gives the POSIX side of the process services: arguments, the path of the executable, standard
 * output and error, and running another program. run_program forks, reads both pipes until they
 * end, and only then collects the exit status.
 */
#if !defined(_WIN32)

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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
  // readlink cuts a long path without saying so, so a result that fills the buffer counts as
  // unknown.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

void write_standard_output(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& workdir) {
  ProgramRun run;
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0) return run;
  if (::pipe(err_pipe) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return run;
  }
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // The pointers lead into argv_text, which must not change from here until execv has used them.
  for (std::string& a : argv_text) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
    return run;
  }
  if (pid == 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // Status 126 marks a folder that could not be entered, and 127 below a program that could not
    // be executed.
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), cargv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // Both pipes are read as they fill, so that neither blocks the program.
  std::array<pollfd, 2> fds{pollfd{out_pipe[0], POLLIN, 0}, pollfd{err_pipe[0], POLLIN, 0}};
  std::array<std::string*, 2> sinks{&run.output, &run.errors};
  std::string buf(65536, '\0');
  int open_pipes = 2;
  // A pipe ends only when no process holds its write end, which is why the parent closed its own
  // copies above.
  while (open_pipes > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
      if (n > 0) {
        sinks[i]->append(buf.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips a negative descriptor, so the other pipe can be awaited alone.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // Only status 127 counts as not started. A program ended by a signal counts as started and keeps
  // the exit status -1.
  run.started = !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127);
  if (WIFEXITED(wstatus)) run.exit_status = WEXITSTATUS(wstatus);
  return run;
}

}  // namespace vcost::platform

#endif
