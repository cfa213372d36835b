// The page of faults (docs/faults.md) as an editor opens it: a finding's
// code links to its entry, the line of the heading that is the code itself
// ("### WC01"), so that the link works offline, from the copy installed with
// the program.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vcost::lsp {

// The link of a finding's code to its documentation; empty for none.
using CodeLink = std::function<std::string(std::string_view code)>;

class FaultPage {
 public:
  // The page whose text is `text`, opened by the editor at `uri`.
  FaultPage(std::string uri, std::string_view text);

  // "<uri>#L<n>", n the line (from 1) of the heading of `code`'s entry: a
  // fragment that editors open at that line. Empty when the page has no
  // entry for the code.
  std::string link(std::string_view code) const;

  bool empty() const { return heading_lines_.empty(); }

 private:
  std::string uri_;
  std::map<std::string, long long, std::less<>> heading_lines_;
};

// The page installed beside the program at `program` (a UTF-8 path), looked
// for in this order: docs/faults.md in the program's folder (the Windows
// zip), ../docs/faults.md (the VS Code extension's bin/, a build folder in
// the source tree), ../share/doc/vcost_mx/faults.md (the Linux packages).
// None when no such page can be read or it has no entries.
std::optional<FaultPage> find_fault_page(std::string_view program);

}  // namespace vcost::lsp
