// Reading files and asking about them, the only way the rest of vcost_mx
// reaches the file system. Names are UTF-8 on every system; on Windows they
// are handed to the wide-character interfaces, so any Unicode name opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vcost::platform {

// A file opened for sequential reading. Only a regular file or a folder
// opens (reading a folder then fails): a device, a pipe or a console could
// deliver endless input or block, so they count as files that cannot be
// opened.
class InputFile {
 public:
  enum class Read { data, end, error };

  InputFile() = default;
  ~InputFile() { close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::string& utf8_path);
  void close() noexcept;
  bool is_open() const { return handle_ != kClosed; }

  // The size of an opened regular file in bytes; 0 for a folder.
  std::uint64_t size() const { return size_; }

  // Reads up to `capacity` bytes into `buffer`. data: `got` bytes were read
  // (at least one); end: the file has no more bytes; error: the read failed.
  Read read(char* buffer, std::size_t capacity, std::size_t& got);

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // a descriptor or a handle, by system
  std::uint64_t size_ = 0;
};

// True when something of that name exists (a file, a folder, a device).
bool path_exists(const std::string& utf8_path);

// True when that name is a folder.
bool is_directory(const std::string& utf8_path);

}  // namespace vcost::platform
