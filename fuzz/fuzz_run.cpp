// The whole run on arbitrary control-file bytes, in-process. The output must
// be the banner followed by exactly one of: an error block, a plain message,
// or a full report.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "driver/run.h"

namespace {

std::string g_dir;

void check(bool ok, const std::string& out) {
  if (!ok) {
    std::fprintf(stderr, "unexpected output shape:\n%s\n", out.c_str());
    std::abort();
  }
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/vcost_fuzz_XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir == nullptr) std::abort();
  g_dir = dir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = g_dir + "/case.vrn";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();
  }
  const std::string base = g_dir + "/case";
  const char* argv[] = {"vcost_mx", base.c_str(), "10", "8", "0.5"};
  std::ostringstream out;
  int status = vcost::run_vcost_mx(5, argv, out);
  const std::string s = out.str();
  check(status == 0, s);
  const std::string banner = "\n VCOST_MX version 18.7.\n\n";
  check(s.compare(0, banner.size(), banner) == 0, s);
  const std::string body = s.substr(banner.size());
  const std::string stars = " " + std::string(78, '*') + "\n";
  const bool error_block =
      body.compare(0, 1 + stars.size(), "\n" + stars) == 0 && ends_with(body, stars) &&
      body.find(" Error condition prevents continued VCOST_MX execution:-\n\n") == 1 + stars.size();
  const bool report = body.compare(0, 43, " Estimated cost without mx starter file = $") == 0 &&
                      body.find("\n Possible idle agents per iteration (in units of model runs):-\n") != std::string::npos &&
                      body.find("   Parameter upgrade testing") != std::string::npos;
  // A plain message (usage is impossible here): an empty line, then the
  // wrapped text with no empty line inside it.
  const bool plain = !error_block && !report && body.size() > 2 && body[0] == '\n' && body[1] == ' ' &&
                     body.find("\n\n", 1) == std::string::npos && body.find(stars) == std::string::npos;
  check(error_block || report || plain, s);
  return 0;
}
