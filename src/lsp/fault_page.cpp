/*
 * Finds the installed page of faults and maps each code to the line of its heading. The page is
 * scanned once, when constructed; a link is then a map lookup joined to the page's URI. The search
 * tries fixed places around the program and settles on the first readable page with at least one
 * entry.
 */
#include "lsp/fault_page.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "lsp/uri.h"
#include "platform/file.h"
#include "text/path_names.h"

namespace vcost::lsp {

namespace {

// Capitals, then digits, at least one of each and nothing after: for "WC01" letters is 2 and
// digits is 4, the whole length. "WC", "01" and "WC01a" fail.
bool is_code(std::string_view s) {
  std::size_t letters = 0;
  while (letters < s.size() && s[letters] >= 'A' && s[letters] <= 'Z') ++letters;
  std::size_t digits = letters;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  return letters > 0 && digits > letters && digits == s.size();
}

// The whole file, or none when it cannot be read.
std::optional<std::string> read_whole(const std::string& path) {
  platform::InputFile file;
  if (!file.open(path)) return std::nullopt;
  std::string text;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    switch (file.read(buffer.data(), buffer.size(), got)) {
      case platform::InputFile::Read::data:
        text.append(buffer.data(), got);
        break;
      case platform::InputFile::Read::end:
        return text;
      case platform::InputFile::Read::error:
        // A failed read drops what was already gathered, so a page cut short is not used.
        return std::nullopt;
    }
  }
}

// The folder that holds `folder` (both ending in a separator); empty at the top.
std::string_view parent_folder(std::string_view folder) {
  while (!folder.empty() && is_path_separator(folder.back(), kNativePathStyle)) folder.remove_suffix(1);
  // With the trailing separator gone, the last folder name is what gets cut off: "/opt/x/bin/"
  // becomes "/opt/x/bin", then "/opt/x/".
  return folder_part(folder, kNativePathStyle);
}

}  // namespace

FaultPage::FaultPage(std::string uri, std::string_view text) : uri_(std::move(uri)) {
  long long number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    // Without this a page with CR LF line ends would have no entries, as the CR would fail the
    // code test.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first heading of a code wins; a repeated one leaves the stored line as it is.
    if (line.substr(0, 4) == "### " && is_code(line.substr(4))) heading_lines_.try_emplace(std::string(line.substr(4)), number);
    // A last line without LF has its end at the text's size, so this steps past it and ends the
    // loop.
    start = end + 1;
  }
}

std::string FaultPage::link(std::string_view code) const {
  const auto it = heading_lines_.find(code);
  if (it == heading_lines_.end()) return {};
  return uri_ + "#L" + std::to_string(it->second);
}

std::optional<FaultPage> find_fault_page(std::string_view program) {
  const std::string_view folder = folder_part(program, kNativePathStyle);
  // A program given as a bare name has no folder to search from.
  if (folder.empty()) return std::nullopt;
  const std::string_view parent = parent_folder(folder);
  std::vector<std::string> candidates{join_path(folder, "docs/faults.md", kNativePathStyle)};
  if (!parent.empty()) {
    candidates.push_back(join_path(parent, "docs/faults.md", kNativePathStyle));
    candidates.push_back(join_path(parent, "share/doc/vcost_mx/faults.md", kNativePathStyle));
  }
  for (const std::string& path : candidates) {
    const std::optional<std::string> text = read_whole(path);
    if (!text) continue;
    FaultPage page(path_to_file_uri(path), *text);
    if (!page.empty()) return page;
  }
  return std::nullopt;
}

}  // namespace vcost::lsp
