// Filling the named placeholders of a message literal.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vcost {

struct MessageValue {
  std::string_view name;   // placeholder name without braces, e.g. "line"
  std::string_view value;  // text put in its place
};

// Replaces each "{name}" of `tmpl` whose name is in `values` by its value.
// Braces that do not name a given value are kept as they stand.
std::string format_message(std::string_view tmpl, std::span<const MessageValue> values);
inline std::string format_message(std::string_view tmpl, std::initializer_list<MessageValue> values) {
  return format_message(tmpl, std::span<const MessageValue>(values.begin(), values.size()));
}

}  // namespace vcost
