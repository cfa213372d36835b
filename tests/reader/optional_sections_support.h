// Runs the optional-section readers over control-file text held in memory.
#pragma once

#include <string>

#include "reader/line_reader.h"
#include "reader/read_context.h"
#include "reader/sections.h"
#include "reader/vorndata.h"
#include "text/strings.h"

namespace vcost::testing_support {

// What a reading left behind: the failure message (empty on success), the
// current line and the line counter.
struct OptionalOutcome {
  std::string error;
  std::string cline;
  long long line = 0;
};

// Reads `text` as the lines that follow the control data section: the first
// line is read and lower-cased as the control data section leaves it, then
// the dispatch runs. The store keeps whatever the sections wrote.
inline OptionalOutcome read_optional_text(VornData& d, std::string text) {
  LineReader in;
  in.set_display_name("case.vrn");
  in.open_text(std::move(text));
  ReadContext ctx{d, in};
  OptionalOutcome out;
  try {
    in.next_line();
    lowcas(in.cline);
    read_optional_sections(ctx);
  } catch (const ReadFailure& f) {
    out.error = f.message;
  }
  out.cline = in.cline;
  out.line = in.line_number();
  return out;
}

}  // namespace vcost::testing_support
