#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/run.h"
#include "lsp/document_analysis.h"
#include "lsp/document_navigation.h"
#include "lsp/fault_page.h"
#include "lsp/server.h"
#include "platform/arguments.h"
#include "platform/program_path.h"
#include "platform/standard_output.h"
#include "platform/standard_streams.h"

namespace {

// Standard output written in blocks of whole lines, so that a long planning
// table is neither held whole nor copied, and every block the system writes
// ends at a line end (where Windows changes the line end and converts text
// for a console).
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer() : buf_(kBlock) { setp(buf_.data(), buf_.data() + buf_.size()); }
  ~StandardOutputBuffer() override { sync(); }
  StandardOutputBuffer(const StandardOutputBuffer&) = delete;
  StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;

 protected:
  int_type overflow(int_type ch) override {
    write_whole_lines();
    if (pptr() == epptr()) {
      // One line longer than the block: the block grows to hold it.
      const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
      buf_.resize(buf_.size() * 2);
      setp(buf_.data(), buf_.data() + buf_.size());
      pbump(static_cast<int>(used));
    }
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }

  int sync() override {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    if (used > 0) vcost::platform::write_standard_output(std::string_view(pbase(), used));
    setp(buf_.data(), buf_.data() + buf_.size());
    return 0;
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  void write_whole_lines() {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    const char* begin = pbase();
    const char* end = begin + used;
    const char* last = end;
    while (last != begin && last[-1] != '\n') --last;
    if (last == begin) return;
    vcost::platform::write_standard_output(std::string_view(begin, static_cast<std::size_t>(last - begin)));
    const std::size_t rest = static_cast<std::size_t>(end - last);
    std::memmove(buf_.data(), last, rest);
    setp(buf_.data(), buf_.data() + buf_.size());
    pbump(static_cast<int>(rest));
  }

  std::vector<char> buf_;
};

}  // namespace

int main(int argc, char** argv) {
  // Arguments arrive as UTF-8 on every system.
  const std::vector<std::string> args = vcost::platform::program_arguments(argc, argv);
  // vcost_mx --lsp: a language server on standard input and output. Its
  // exit status is the protocol's: 0 after shutdown, 1 otherwise.
  if (args.size() == 2 && args[1] == "--lsp") {
    vcost::platform::set_binary_standard_streams();
    std::ios::sync_with_stdio(false);
    // A finding's code links to its entry in the page of faults installed
    // beside the program, when there is one.
    vcost::lsp::CodeLink code_link;
    if (std::optional<vcost::lsp::FaultPage> page = vcost::lsp::find_fault_page(vcost::platform::program_path())) {
      code_link = [page = std::move(*page)](std::string_view code) { return page.link(code); };
    }
    return vcost::lsp::run_language_server(std::cin, std::cout, vcost::lsp::analyse_control_file, std::move(code_link),
                                           vcost::lsp::navigate_control_file);
  }
  std::vector<const char*> argv_utf8;
  for (const std::string& a : args) argv_utf8.push_back(a.c_str());
  argv_utf8.push_back(nullptr);
  StandardOutputBuffer buffer;
  std::ostream out(&buffer);
  std::ostringstream errors;
  vcost::run_vcost_mx(static_cast<int>(args.size()), argv_utf8.data(), out, errors);
  out.flush();
  // The line about a refused command line follows the usage text.
  if (!errors.view().empty()) vcost::platform::write_standard_error(errors.view());
  return 0;
}
