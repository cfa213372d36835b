// Table-driven end-to-end cases: each row writes its control file into a
// scratch folder, runs the real program there and compares its whole
// standard output byte for byte. The program is the first argument left
// after GoogleTest's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "case_tables/program_under_test.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::cerr << "usage: vcost_case_tables [gtest options] <program>\n";
    return 2;
  }
  // The program runs in a scratch folder: its name must not depend on ours.
  vcost::testing_support::program_under_test() = std::filesystem::absolute(argv[1]).string();
  return RUN_ALL_TESTS();
}
