#include "lsp/analysis.h"

namespace vcost::lsp {

// TEMPORARY: stands in for the reading of the control file until the
// reader can read a text held in memory.
DocumentAnalysis analyse_nothing(const DocumentInput&) { return {}; }

}  // namespace vcost::lsp
