// Any control file read both ways: line by line on one thread, and with its
// long sections checked on two threads in rounds as small as the reader
// allows. The printed outputs must be the same byte for byte.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "driver/run.h"
#include "reader/line_reader.h"

namespace {

std::string g_dir;

std::string run_once() {
  std::ostringstream out;
  const char* argv[] = {"vcost_mx", "case", "10", "8", "0.5"};
  vcost::run_vcost_mx(5, argv, out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder of its own, memory-backed where there is one; the runs open
  // only names relative to it.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::random_device rd;
  fs::path dir;
  for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
    const fs::path p = base / ("vcost_fuzz_parallel_" + std::to_string(rd()) + std::to_string(rd()));
    if (fs::create_directory(p, ec)) dir = p;
  }
  if (dir.empty()) std::abort();
  fs::current_path(dir, ec);
  if (ec) std::abort();
  g_dir = dir.string();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_dir, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the size of a round and the least a round takes.
  const std::size_t round = (std::size_t{data[0]} % 16 + 1) << 12;
  const std::size_t least = std::size_t{data[1]} * 8 + 2;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::ofstream("case.vrn", std::ios::binary | std::ios::trunc) << text;

  vcost::parallel_reading() = vcost::ParallelReading{false};
  const std::string in_order = run_once();
  vcost::ParallelReading two;
  two.enabled = true;
  two.min_file_bytes = 0;
  two.buffer_bytes = round;
  two.min_round_bytes = least;
  vcost::parallel_reading() = two;
  const std::string parallel = run_once();
  if (parallel != in_order) std::abort();
  return 0;
}
