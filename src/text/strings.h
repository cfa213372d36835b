// String helpers shared by the driver and the control-file reader.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vcost {

// The protected blank: stands for a blank inside a quoted stretch between
// protect_quoted_blanks and blank_every, so that a quoted name is one field.
constexpr char kProtectedBlank = static_cast<char>(211);

// command_line_text: the first 10 arguments (argv[1..]) joined by single blanks, each
// cut at 256 characters, an argument holding a blank enclosed in double
// quotes; the result is cut at `limit` characters, trailing blanks removed.
std::string command_line_text(int argc, const char* const* argv, std::size_t limit = 300);

// protect_quoted_blanks: quote characters become blanks; blanks inside a quoted stretch
// become the protected blank. Either quote opens and either closes.
void protect_quoted_blanks(std::string& text);

// blank_every: every occurrence of `c` (up to the trimmed length) becomes a blank.
void blank_every(std::string& text, char c);

// to_lower_ascii / to_upper_ascii: ASCII letters up to the trimmed length change case.
void to_lower_ascii(std::string& text);
void to_upper_ascii(std::string& text);

// find_name_from: index (1-based) of `name` in `list`, searching from `hint`, then
// forward, then backward; the name is lower-cased in place first. Returns 0
// and sets `index`, or 1 when no entry is equal (index = the reset hint).
int find_name_from(std::span<const std::string> list, int& hint, std::string& name, int& index);

// quoted_file_name: the name in double quotes when it holds a blank before its last
// non-blank character, otherwise the name without trailing blanks.
std::string quoted_file_name(std::string_view name);

// is_skipped_line: left-justifies the line and cuts a trailing comment (a "#" after
// a blank or tab, outside quotes). Returns true when the line is to be
// skipped: blank, a "#" line or a "++" line. `may_hold_hash` false says the
// line holds no "#" at all (its reader saw none), which spares the search.
bool is_skipped_line(std::string_view& line, bool may_hold_hash = true);

}  // namespace vcost
