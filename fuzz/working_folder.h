// The folder a whole-run fuzz target works in: its own, under /dev/shm where
// there is one (every input is written out as a file), made the working
// folder so that runs open only names relative to it, and removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vcost::fuzzing {

inline void enter_working_folder(const std::string& prefix) {
  namespace fs = std::filesystem;
  static std::string made;  // removed at exit
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::random_device rd;
  fs::path dir;
  for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
    const fs::path p = base / (prefix + "_" + std::to_string(rd()) + std::to_string(rd()));
    if (fs::create_directory(p, ec)) dir = p;
  }
  if (dir.empty()) std::abort();
  fs::current_path(dir, ec);
  if (ec) std::abort();
  made = dir.string();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(made, ignored);
  });
}

}  // namespace vcost::fuzzing
