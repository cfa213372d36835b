#include <iostream>

#include "driver/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  vcost::run_vcost_mx(argc, argv, std::cout);
  std::cout.flush();
  return 0;
}
