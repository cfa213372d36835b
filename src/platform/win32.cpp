#if defined(_WIN32)

#include "platform/win32_text.h"  // windows.h, before the headers that need it

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <thread>

#include "platform/arguments.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "platform/standard_output.h"

namespace vcost::platform {

namespace {

// Writes all of [data, data + size) to a file or pipe handle.
void write_all(HANDLE h, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    if (!::WriteFile(h, data, chunk, &done, nullptr) || done == 0) return;
    data += done;
    size -= done;
  }
}

// One argument quoted so that the C runtime's splitting of a command line
// gives it back unchanged (backslashes double only before a quote).
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line.push_back(L'"');
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    line.push_back(arg[i]);
  }
  line.push_back(L'"');
}

}  // namespace

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
  std::vector<std::string> out;
  int n = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (wide != nullptr) {
    for (int i = 0; i < n; ++i) out.push_back(win32::narrow(wide[i]));
    ::LocalFree(wide);
    return out;
  }
  for (int i = 0; i < argc; ++i) out.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return out;
}

std::string program_path() {
  // The buffer grows until the whole path fits (paths may exceed MAX_PATH).
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return win32::narrow(path);
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

namespace {

// Writes UTF-8 text to a standard handle, each line ending in CR LF; a
// console is written in UTF-16.
void write_standard_handle(DWORD which, std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  HANDLE h = ::GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode) && crlf.size() <= static_cast<std::size_t>(INT_MAX)) {
    // A console shows UTF-16 whatever its code page; bytes that are not
    // UTF-8 show as the replacement character.
    const int len = static_cast<int>(crlf.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, crlf.data(), len, nullptr, 0);
    if (n > 0) {
      std::wstring wide(static_cast<std::size_t>(n), L'\0');
      ::MultiByteToWideChar(CP_UTF8, 0, crlf.data(), len, wide.data(), n);
      const wchar_t* p = wide.data();
      std::size_t left = wide.size();
      while (left > 0) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
        if (!::WriteConsoleW(h, p, chunk, &done, nullptr) || done == 0) break;
        p += done;
        left -= done;
      }
      return;
    }
  }
  write_all(h, crlf.data(), crlf.size());
}

// Reads a pipe to its end.
void read_pipe(HANDLE pipe, std::string& into) {
  std::string buf(65536, '\0');
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(pipe, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr) || n == 0) break;
    into.append(buf.data(), n);
  }
}

}  // namespace

void write_standard_output(std::string_view text) { write_standard_handle(STD_OUTPUT_HANDLE, text); }

void write_standard_error(std::string_view text) { write_standard_handle(STD_ERROR_HANDLE, text); }

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& workdir) {
  ProgramRun run;
  std::wstring line;
  append_quoted(line, win32::widen(program));
  for (const std::string& a : args) {
    line.push_back(L' ');
    append_quoted(line, win32::widen(a));
  }
  SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &sa, 0)) return run;
  HANDLE err_read_end = nullptr;
  HANDLE err_write_end = nullptr;
  if (!::CreatePipe(&err_read_end, &err_write_end, &sa, 0)) {
    ::CloseHandle(read_end);
    ::CloseHandle(write_end);
    return run;
  }
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(err_read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = write_end;
  si.hStdError = err_write_end;
  PROCESS_INFORMATION pi{};
  const std::wstring wide_dir = win32::widen(workdir);
  const BOOL ok = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   wide_dir.empty() ? nullptr : wide_dir.c_str(), &si, &pi);
  ::CloseHandle(write_end);
  ::CloseHandle(err_write_end);
  if (!ok) {
    ::CloseHandle(read_end);
    ::CloseHandle(err_read_end);
    return run;
  }
  run.started = true;
  {
    // Standard error is read beside standard output, so that neither pipe
    // fills and blocks the program.
    std::thread errors(read_pipe, err_read_end, std::ref(run.errors));
    read_pipe(read_end, run.output);
    errors.join();
  }
  ::CloseHandle(read_end);
  ::CloseHandle(err_read_end);
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  if (::GetExitCodeProcess(pi.hProcess, &code)) run.exit_status = static_cast<int>(code);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  return run;
}

}  // namespace vcost::platform

#endif
