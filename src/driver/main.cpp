#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/arguments.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  // Arguments arrive as UTF-8 on every system; the whole output is gathered
  // and written at once in the system's form.
  const std::vector<std::string> args = vcost::platform::program_arguments(argc, argv);
  std::vector<const char*> argv_utf8;
  for (const std::string& a : args) argv_utf8.push_back(a.c_str());
  argv_utf8.push_back(nullptr);
  std::ostringstream out;
  vcost::run_vcost_mx(static_cast<int>(args.size()), argv_utf8.data(), out);
  vcost::platform::write_standard_output(out.view());
  return 0;
}
