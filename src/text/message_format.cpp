/*
 * Copies the template in one left-to-right pass and appends values straight to the output, so
 * braces inside a value are never expanded.
 */
#include "text/message_format.h"

namespace vcost {

std::string format_message(std::string_view tmpl, std::span<const MessageValue> values) {
  std::string out;
  out.reserve(tmpl.size() + 64);
  std::size_t i = 0;
  while (i < tmpl.size()) {
    if (tmpl[i] == '{') {
      std::size_t close = tmpl.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view key = tmpl.substr(i + 1, close - i - 1);
        const MessageValue* hit = nullptr;
        // When names repeat, the first entry wins.
        for (const auto& v : values) {
          if (v.name == key) {
            hit = &v;
            break;
          }
        }
        if (hit != nullptr) {
          out.append(hit->value);
          i = close + 1;
          continue;
        }
      }
    }
    // An unmatched brace moves on by one character only, so "{a{line}" still gets its inner
    // "{line}" filled.
    out.push_back(tmpl[i]);
    ++i;
  }
  return out;
}

}  // namespace vcost
