// Option words of the control data lines and the PHIABANDON entry of line 7.
//
// An option word is found by name anywhere on its (lower-case) line, sets its
// store field and is blanked out of the line before the positional entries
// are counted. Every failure leaves through ReadFailure with {line} and
// {file} taken from the reader; a fault about one word is placed on the
// entry that holds it. The forms on a plain `line` name the whole line.
#pragma once

#include <string>
#include <string_view>

#include "reader/frame/file_access.h"
#include "reader/frame/line_reader.h"
#include "reader/keyword_variables.h"
#include "store/control_file_store.h"

namespace vcost {

// Line 3: NOOBSREREF, OBSREREF, OBSREREF_n and ORR_NOT_FIRST into irefobs,
// irefobs_pause and orr_not_first.
void take_obsreref_words(EditedLine& line, VornData& d);
void take_obsreref_words(const LineReader& in, std::string& line, VornData& d);

// Line 4: LAMFORGIVE (NOLAMFORGIVE is refused), DERFORGIVE and NODERFORGIVE.
void take_forgive_words(EditedLine& line, VornData& d);
void take_forgive_words(const LineReader& in, std::string& line, VornData& d);

// Line 6: BOUNDSCALE and NOBOUNDSCALE into iboundscale.
void take_boundscale_words(EditedLine& line, VornData& d);
void take_boundscale_words(const LineReader& in, std::string& line, VornData& d);

// Line 8: the output-option words (JCOSAVEITN, REISAVEITN, JCOSAVE,
// VERBOSEREC, PARSAVEITN, PARSAVERUN, RRFSAVE and their negative forms).
void take_output_option_words(EditedLine& line, VornData& d);
void take_output_option_words(const LineReader& in, std::string& line, VornData& d);

// Line 7, entry 9 (the field as it stands after protect_quoted_blanks): a limit for every
// element of phiabandon, or the name of a schedule file holding one limit per
// iteration. phiabandon must already be allocated (0 .. max(noptmax, 1)).
// Faults about the schedule file lie on `place` of the file `control` reads
// (the control-file line naming it), where given; otherwise on no line.
void read_phiabandon(std::string_view entry, VornData& d, const FileAccess& files = file_system(),
                     const LineReader* control = nullptr, const NamingPlace& place = {});

}  // namespace vcost
