// vcost_mx with every file read on the calling thread alone, as the language
// server and the page read: the same command line and the same output, for
// bench/run.sh to time the one-thread reading of a large file (the program
// itself reads such a file on two threads where it has a second core).
#include <iostream>

#include "cli/run.h"
#include "reader/frame/line_reader.h"

int main(int argc, char** argv) {
  vcost::parallel_reading().enabled = false;
  return vcost::run_vcost_mx(argc, argv, std::cout, std::cerr);
}
