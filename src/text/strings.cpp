/*
 * Joins program arguments into one text and supplies the edits and lookups applied to such text
 * and to input lines. The functions share no state: strings are changed in place, views are
 * narrowed, or a new string comes back. Trailing blanks count as padding, so scans stop at the
 * trimmed length. The two blank-protecting steps form a pair: protect_quoted_blanks runs before a
 * text is divided at its blanks, blank_every with kProtectedBlank afterwards to bring them back.
 */
#include "text/strings.h"

#include <cstddef>

#include "text/find_byte.h"
#include "text/fixed_text.h"

namespace vcost {

namespace {

constexpr std::size_t kMaxArguments = 10;
constexpr std::size_t kArgumentWidth = 256;

constexpr bool is_quote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::string command_line_text(int argc, const char* const* argv, std::size_t limit) {
  std::string out;
  if (argc < 2 || argv == nullptr || limit == 0) return out;
  out.reserve(limit);
  std::string quoted;
  for (std::size_t k = 1; k <= kMaxArguments && k < static_cast<std::size_t>(argc); ++k) {
    if (out.size() >= limit) break;
    const char* raw = argv[k];
    std::string_view arg = raw == nullptr ? std::string_view{} : std::string_view(raw);
    arg = arg.substr(0, kArgumentWidth);
    std::size_t m = trimmed_length(arg);
    if (arg.substr(0, m).find(' ') != std::string_view::npos) {
      const std::string_view justified = trim_left(arg);
      if (!justified.empty() && is_quote(justified[0])) {
        // An argument that already begins with a quote keeps the length it
        // had before the leading blanks went: the padding fills the rest.
        quoted.assign(justified);
        quoted.resize(m, ' ');
      } else {
        quoted.assign(1, '"');
        quoted.append(trim_right(justified));
        quoted.push_back('"');
        if (quoted.size() > kArgumentWidth) quoted.resize(kArgumentWidth);
        m = trimmed_length(quoted);
      }
      // The view points into `quoted`, which is declared outside the loop so that the bytes are
      // still there for the append below.
      arg = std::string_view(quoted).substr(0, m);
    } else {
      arg = arg.substr(0, m);
    }
    // Cannot wrap below zero: the check at the top of the loop leaves at least one character of
    // room.
    const std::size_t room = limit - out.size();
    out.append(arg.substr(0, room));
    if (out.size() < limit) out.push_back(' ');
  }
  out.resize(trimmed_length(out));
  return out;
}

// Characters are replaced one for one, so `len` and all positions stay valid during the scan: a "b
// c" d keeps its nine characters, with blanks for the two quotes and the protected blank between b
// and c.
void protect_quoted_blanks(std::string& text) {
  const std::size_t len = trimmed_length(text);
  std::size_t i = 0;
  for (;;) {
    while (i < len && !is_quote(text[i])) ++i;
    if (i >= len) return;
    text[i++] = ' ';
    while (i < len && !is_quote(text[i])) {
      if (text[i] == ' ') text[i] = kProtectedBlank;
      ++i;
    }
    if (i >= len) return;  // unclosed: protected up to the end
    text[i++] = ' ';
  }
}

void blank_every(std::string& text, char c) {
  const std::size_t len = trimmed_length(text);
  for (std::size_t i = 0; i < len; ++i) {
    if (text[i] == c) text[i] = ' ';
  }
}

void to_lower_ascii(std::string& text) {
  const std::size_t len = trimmed_length(text);
  char* const p = text.data();
  // Branch-free, so that the loop runs many characters at a time.
  for (std::size_t i = 0; i < len; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    // The subtraction wraps in unsigned char, so one comparison tests both ends of the range: 'Z'
    // gives 25, '[' gives 26, and '@' gives 255.
    p[i] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
  }
}

void to_upper_ascii(std::string& text) {
  const std::size_t len = trimmed_length(text);
  for (std::size_t i = 0; i < len; ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
  }
}

// Only `name` is lower-cased, so list entries must already be in lower case to match. With five
// entries and a hint of 3 the order is 3, 4, 5, 2, 1, which decides between duplicates. An
// out-of-range hint is reset to 1 for the caller too; a match does not move it.
int find_name_from(std::span<const std::string> list, int& hint, std::string& name, int& index) {
  const auto n = static_cast<long long>(list.size());
  if (hint <= 0 || hint > n) hint = 1;
  to_lower_ascii(name);
  const std::string_view key = trim_right(name);
  auto equal_at = [&](long long k) { return trim_right(list[static_cast<std::size_t>(k - 1)]) == key; };
  index = hint;
  if (n == 0) return 1;
  for (long long k = hint; k <= n; ++k) {
    if (equal_at(k)) {
      index = static_cast<int>(k);
      return 0;
    }
  }
  for (long long k = hint - 1; k >= 1; --k) {
    if (equal_at(k)) {
      index = static_cast<int>(k);
      return 0;
    }
  }
  return 1;
}

std::string quoted_file_name(std::string_view name) {
  const std::string_view trimmed = trim_right(name);
  if (trimmed.find(' ') == std::string_view::npos) return std::string(trimmed);
  std::string out;
  out.reserve(trimmed.size() + 2);
  out.push_back('"');
  out.append(trimmed);
  out.push_back('"');
  return out;
}

bool is_skipped_line(std::string_view& line, bool may_hold_hash) {
  line = trim_left(line);
  if (line.empty() || starts_with(line, "++")) return true;
  if (!may_hold_hash) return false;
  const std::size_t hash = find_byte(line.data(), line.size(), '#');
  // Without a "#" the line keeps its trailing blanks; only cutting a comment trims the right end.
  if (hash == line.size()) return false;
  if (hash == 0) return true;
  const std::size_t len = trimmed_length(line);
  bool in_single = false;
  bool in_double = false;
  for (std::size_t i = 0; i < len; ++i) {
    const char c = line[i];
    if (c == '\'') {
      in_single = !in_single;
    } else if (c == '"') {
      // A "#" inside a word is kept: file#2 stays whole, while "name # note" becomes "name".
      in_double = !in_double;
    } else if (c == '#' && !in_single && !in_double && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
      // i > 0 here: a "#" in the first position was handled above.
      line = trim_right(line.substr(0, i));
      return false;
    }
  }
  return false;
}

}  // namespace vcost
