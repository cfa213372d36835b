/*
 * Reads files through POSIX descriptors. open sets handle_ and size_ together once the file has
 * passed its checks, read needs that handle, and close resets both, so an object can be opened
 * again.
 */
#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"

namespace vcost::platform {

bool InputFile::open(const std::string& utf8_path) {
  close();
  // Opened without blocking so that a named pipe cannot stall the run.
  const int fd = ::open(utf8_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    ::close(fd);
    return false;
  }
  // Only the opening had to be non-blocking; reads on the kept descriptor wait for their data as
  // usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = fd;
  size_ = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

void InputFile::close() noexcept {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
  size_ = 0;
}

InputFile::Read InputFile::read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  if (handle_ == kClosed) return Read::error;
  for (;;) {
    // A capacity of 0 would also return 0 and look like the end of the file, so callers must pass
    // room for at least one byte.
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, capacity);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return Read::data;
    }
    if (n == 0) return Read::end;
    if (errno != EINTR) return Read::error;
  }
}

bool path_exists(const std::string& utf8_path) {
  struct stat st {};
  return ::stat(utf8_path.c_str(), &st) == 0;
}

bool is_directory(const std::string& utf8_path) {
  struct stat st {};
  return ::stat(utf8_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vcost::platform

#endif
