// The reading the language server asks for: a control file read from the
// editor's text, as a run of the tool started in its folder reads it, every
// fault and warning listed with its code, columns and fixes.
#pragma once

#include "lsp/analysis.h"

namespace vcost::lsp {

// Reads the document as the control file, every fault and warning listed,
// each fix's edits naming their files as the findings do; the files it
// names are read from the document's folder, from the editor's text where
// such a file is open. The hover gives the estimate in short, the
// not-costed message or the number of faults.
DocumentAnalysis analyse_control_file(const DocumentInput& input);

}  // namespace vcost::lsp
