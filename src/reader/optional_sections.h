// The optional sections between the control data and the parameter groups.
//
// Each reader starts with its header line in in.current_line and returns with the
// last line of its section in in.current_line; the dispatch then reads the next
// line. All of them leave through ReadFailure on the first fault.
#pragma once

#include <string>
#include <string_view>

#include "reader/frame/read_context.h"
#include "text/fields.h"

namespace vcost {

// "* singular value decomposition": three lines.
void read_svd_section(ReadContext& ctx);
// "* lsqr": three lines, with the alternative settings after "alt_regwt".
void read_lsqr_section(ReadContext& ctx);
// "* randomised jacobian": three lines, the schedule header and its lines.
void read_randomised_jacobian(ReadContext& ctx);
// "* rsi": eight value lines and four file-name lines.
void read_rsi_section(ReadContext& ctx);
// "* simultaneous increments": five lines.
void read_simultaneous_increments(ReadContext& ctx);
// "* sensitivity reuse": two lines.
void read_sensitivity_reuse(ReadContext& ctx);
// "* svd assist" (the header is in current_line). Returns with the parameter groups
// header line in current_line: in lower case when it stood in place of the variables
// line, as read otherwise.
void read_svd_assist(ReadContext& ctx);

// True when the (lower-case) line is the RSI header: "* rsi" with blanks in
// columns 6 and 7 (a line that ends before them counts as blank there).
bool is_rsi_header(std::string_view line);

// Reads the next line and splits it; fails with the insufficient-entries
// message when it holds fewer than `n` entries.
void next_line_with_entries(LineReader& in, LineFields& f, int n);
// Splits the current line again (after a change in place) with the same rule.
void split_with_entries(const LineReader& in, LineFields& f, int n);

// Entry j read with read_int_field or read_real_field; failure gives the
// plain illegal-entry message, placed on the entry when `f` splits
// in.current_line.
int int_entry_plain(const LineReader& in, const LineFields& f, int j);
double real_entry_plain(const LineReader& in, const LineFields& f, int j);

// A file name taken from entry j of a line prepared with protect_quoted_blanks: at most
// `width` characters, protected blanks turned back into blanks, trailing
// blanks dropped. Leading blanks are kept (callers left-justify where the
// format says so).
std::string file_name_entry(const LineFields& f, int j, std::size_t width);

// The text lower-cased (ASCII letters only).
std::string lower_copy(std::string_view s);

}  // namespace vcost
