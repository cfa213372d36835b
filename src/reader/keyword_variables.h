// Keyword variables: KEYWORD=value entries that may stand anywhere on a line.
#pragma once

#include <string>
#include <string_view>

#include "reader/line_reader.h"

namespace vcost {

// read_mrun_var: finds `keyword` (lower case) anywhere on `line`, reads its
// value and takes the entry out of the line, which is in lower case on
// return whether or not the keyword was present. kind 1 reads a real into
// `value` (unchanged when absent); kind 2 reads a name into `text` (cleared
// at entry). `name` is the upper-case name quoted in messages; {line} and
// {file} come from `in`. Fails through ReadFailure. Returns true when the
// keyword was present.
bool read_mrun_var(const LineReader& in, std::string& line, std::string_view keyword, std::string_view name,
                   int kind, double& value, std::string* text = nullptr);

}  // namespace vcost
