// The long sections read on two threads give exactly what reading them line
// by line gives: generated control files, each with faults of chosen kinds
// placed on random lines (or none), are run both ways, with buffers small
// enough that every file is read in many rounds cut at every kind of place,
// and the whole printed output, with the first fault and with every fault
// listed, must be the same byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "reader/frame/line_reader.h"
#include "generated_control_file.h"
#include "reader_test_support.h"
#include "scratch_folder.h"

namespace vcost {
namespace {

using namespace testing_support;

// The output of the run, then that of the run that lists every fault.
std::string run_case(const testing_support::ScratchFolder& folder) {
  std::ostringstream out;
  const std::string name = (folder.path() / "case").string();
  const char* first[] = {"vcost_mx", name.c_str(), "10", "8", "0.5"};
  run_vcost_mx(5, first, out);
  const char* every[] = {"vcost_mx", "--all-faults", "--json", name.c_str(), "10", "8", "0.5"};
  run_vcost_mx(7, every, out);
  return out.str();
}

TEST(ParallelReading, SameOutputAsReadingInOrder) {
  const ReadingSetting restore;
  testing_support::ScratchFolder folder("vcost_parallel");
  ASSERT_FALSE(folder.path().empty());
  Rng rng(20261215);
  int costed = 0;  // files read through: the test must see both kinds
  for (int k = 0; k < 400; ++k) {
    Generated g = generate(rng);
    // Most files hold one fault or none; some hold several, for the list of them all.
    const int faults = pick(rng, 0, 3) == 0 ? pick(rng, 2, 6) : 1;
    for (int f = 0; f < faults; ++f) place_fault(g, rng);
    std::string text;
    for (const std::string& l : g.lines) text += l + "\n";
    if (pick(rng, 0, 4) == 0) text.pop_back();  // no line feed at the end
    folder.write("case.vrn", text);

    parallel_reading() = ParallelReading{false};
    const std::string in_order = run_case(folder);

    ParallelReading two;
    two.enabled = true;
    two.min_file_bytes = 0;
    two.buffer_bytes = static_cast<std::size_t>(pick(rng, 1, 16)) << 12;
    two.min_round_bytes = static_cast<std::size_t>(pick(rng, 2, 2000));
    parallel_reading() = two;
    const std::string parallel = run_case(folder);
    if (in_order.find("Estimated cost") != std::string::npos) ++costed;
    ASSERT_EQ(parallel, in_order) << "file " << k << ", buffer " << two.buffer_bytes << ", round "
                                  << two.min_round_bytes << ":\n" << text.substr(0, 4000);
  }
  EXPECT_GT(costed, 20);
  EXPECT_LT(costed, 380);
}

}  // namespace
}  // namespace vcost
