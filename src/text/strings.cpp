#include "text/strings.h"

#include "text/fixed_text.h"

namespace vcost {

std::string pgetcl(int argc, const char* const* argv, std::size_t limit) {
  std::string out;
  for (int i = 1; i < argc && i <= 10; ++i) {
    if (!out.empty()) out += ' ';
    out += argv[i];
  }
  return out.substr(0, limit);
}
void spacesub(std::string& text) { (void)text; }
void remchar(std::string& text, char c) { (void)text, (void)c; }
void lowcas(std::string& text) { for (auto& ch : text) ch = lower_ascii(ch); }
void upcas(std::string& text) { (void)text; }
int which1(std::span<const std::string> list, int& hint, std::string& name, int& index) {
  (void)list, (void)hint, (void)name;
  index = 0;
  return 1;
}
std::string addquote(std::string_view name) { return std::string(trim_right(name)); }
bool skipline(std::string_view& line) {
  line = trim_left(line);
  return is_blank(line);
}

}  // namespace vcost
