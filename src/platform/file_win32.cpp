#if defined(_WIN32)

#include <algorithm>

#include "platform/file.h"
#include "platform/win32_text.h"

namespace vcost::platform {

namespace {

HANDLE as_handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

DWORD attributes_of(const std::string& utf8_path) {
  if (utf8_path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(win32::widen(utf8_path).c_str());
}

}  // namespace

bool InputFile::open(const std::string& utf8_path) {
  close();
  if (utf8_path.empty()) return false;
  const std::wstring wide = win32::widen(utf8_path);
  if (wide.empty()) return false;
  // Backup semantics let a folder open, as it does elsewhere; reading it
  // then fails. Other programs may go on reading and writing the file.
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // NUL, CON, COM1 and named pipes open as character devices or pipes:
  // only what lives on a disk is read.
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info)) {
    ::CloseHandle(h);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  size_ = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
              ? 0
              : (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

void InputFile::close() noexcept {
  if (handle_ != kClosed) ::CloseHandle(as_handle(handle_));
  handle_ = kClosed;
  size_ = 0;
}

InputFile::Read InputFile::read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  if (handle_ == kClosed) return Read::error;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(capacity, std::size_t{1} << 30));
  DWORD n = 0;
  if (!::ReadFile(as_handle(handle_), buffer, want, &n, nullptr))
    return ::GetLastError() == ERROR_HANDLE_EOF ? Read::end : Read::error;
  if (n == 0) return Read::end;
  got = n;
  return Read::data;
}

bool path_exists(const std::string& utf8_path) { return attributes_of(utf8_path) != INVALID_FILE_ATTRIBUTES; }

bool is_directory(const std::string& utf8_path) {
  const DWORD a = attributes_of(utf8_path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace vcost::platform

#endif
