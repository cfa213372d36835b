// Editor messages on arbitrary bytes: the framing and the server's dispatch
// must never crash, hang or grow without bound, whatever arrives, and every
// message the server writes back must be a framed JSON object. Navigation
// requests are answered from the real outline of whatever text was opened.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/document_navigation.h"
#include "lsp/fake_analysis.h"
#include "lsp/framing.h"
#include "lsp/server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  const int status = vcost::lsp::run_language_server(in, out, vcost::lsp::testing::fake_analysis, {},
                                                        vcost::lsp::navigate_control_file);
  if (status != 0 && status != 1) std::abort();
  std::istringstream back(out.str());
  for (;;) {
    vcost::lsp::Frame f = vcost::lsp::read_frame(back);
    if (f.status == vcost::lsp::FrameStatus::end) break;
    if (f.status != vcost::lsp::FrameStatus::message) std::abort();
    const nlohmann::json m = nlohmann::json::parse(f.body, nullptr, false);
    if (!m.is_object() || m.value("jsonrpc", "") != "2.0") std::abort();
  }
  return 0;
}
