// String helpers shared by the driver and the control-file reader.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vcost {

// The protected blank: stands for a blank inside a quoted stretch between
// spacesub and remchar, so that a quoted name is one field.
constexpr char kProtectedBlank = static_cast<char>(211);

// pgetcl: the first 10 arguments (argv[1..]) joined by single blanks, each
// cut at 256 characters, an argument holding a blank enclosed in double
// quotes; the result is cut at `limit` characters, trailing blanks removed.
std::string pgetcl(int argc, const char* const* argv, std::size_t limit = 300);

// spacesub: quote characters become blanks; blanks inside a quoted stretch
// become the protected blank. Either quote opens and either closes.
void spacesub(std::string& text);

// remchar: every occurrence of `c` (up to the trimmed length) becomes a blank.
void remchar(std::string& text, char c);

// lowcas / upcas: ASCII letters up to the trimmed length change case.
void lowcas(std::string& text);
void upcas(std::string& text);

// which1: index (1-based) of `name` in `list`, searching from `hint`, then
// forward, then backward; the name is lower-cased in place first. Returns 0
// and sets `index`, or 1 when no entry is equal (index = the reset hint).
int which1(std::span<const std::string> list, int& hint, std::string& name, int& index);

// addquote: the name in double quotes when it holds a blank before its last
// non-blank character, otherwise the name without trailing blanks.
std::string addquote(std::string_view name);

// skipline: left-justifies the line and cuts a trailing comment (a "#" after
// a blank or tab, outside quotes). Returns true when the line is to be
// skipped: blank, a "#" line or a "++" line.
bool skipline(std::string_view& line);

}  // namespace vcost
