// The navigation the language server asks for: a control file's outline
// read from the editor's text by the reader's rules (reader/outline.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "lsp/navigation.h"

namespace vcost::lsp {

// Files with more item lines than this are outlined by their sections and
// groups alone: editors show a tree of a few tens of thousands of symbols
// well, not one of millions.
inline constexpr long long kMostItemLinesOutlined = 20000;

// The navigation of a control file's text.
std::unique_ptr<const DocumentNavigation> navigate_control_file(std::string_view text);

}  // namespace vcost::lsp
