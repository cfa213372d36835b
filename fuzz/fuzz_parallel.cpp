// Any control file read both ways: line by line on one thread, and with its
// long sections checked on two threads in rounds as small as the reader
// allows. The printed outputs must be the same byte for byte, with the first
// fault and with every fault listed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "working_folder.h"
#include "cli/run.h"
#include "reader/frame/line_reader.h"

namespace {

std::string run_once() {
  std::ostringstream out;
  const char* first[] = {"vcost_mx", "case", "10", "8", "0.5"};
  vcost::run_vcost_mx(5, first, out);
  const char* every[] = {"vcost_mx", "--all-faults", "--json", "case", "10", "8", "0.5"};
  vcost::run_vcost_mx(7, every, out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vcost::fuzzing::enter_working_folder("vcost_fuzz_parallel");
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
