/*
 * Answers an editor's navigation questions from an outline read when the object is built and kept
 * unchanged after that. A cursor position is first turned into the site of a name, and the outline
 * then yields that name's definition or its uses. The symbol tree and the name search instead walk
 * the sites from the top, relying on their file order to pair them with sections. Results are
 * copied into the server's own types, the reader's kinds becoming roles.
 */
#include "lsp/document_navigation.h"

#include <utility>

#include "reader/outline.h"
#include "text/strings.h"

namespace vcost::lsp {

namespace {

// The last kind breaks out to the final return, so every path returns a value without a default
// case. A kind added later without a case here would come out as prior_equation.
SymbolRole role_of(NameKind kind) {
  switch (kind) {
    case NameKind::parameter_group:
      return SymbolRole::parameter_group;
    case NameKind::parameter:
      return SymbolRole::parameter;
    case NameKind::secondary_parameter:
      return SymbolRole::secondary_parameter;
    case NameKind::observation_group:
      return SymbolRole::observation_group;
    case NameKind::observation:
      return SymbolRole::observation;
    case NameKind::prior_equation:
      break;
  }
  return SymbolRole::prior_equation;
}

ChoiceRole role_of(WordChoice::Kind kind) {
  switch (kind) {
    case WordChoice::Kind::section_header:
      return ChoiceRole::section_header;
    case WordChoice::Kind::word:
      return ChoiceRole::word;
    case WordChoice::Kind::option_word:
      return ChoiceRole::option_word;
    case WordChoice::Kind::keyword:
      return ChoiceRole::keyword;
    case WordChoice::Kind::group_name:
      break;
  }
  return ChoiceRole::group_name;
}

bool is_group(NameKind kind) { return kind == NameKind::parameter_group || kind == NameKind::observation_group; }

NamePlace place_of(const NameSite& s) { return {s.line, s.columns}; }

class ControlFileNavigation final : public DocumentNavigation {
 public:
  explicit ControlFileNavigation(Outline outline) : outline_(std::move(outline)) {}

  // Makes one pass over sections and sites together: `next` only moves forward, so the cost is the
  // sum of the two lists, not their product.
  std::vector<OutlineSymbol> symbols() const override {
    std::vector<OutlineSymbol> out;
    // A file with exactly 20000 item lines is still listed in full; from 20001 on only group names
    // become children.
    const bool items = outline_.item_lines() <= kMostItemLinesOutlined;
    const std::vector<NameSite>& sites = outline_.sites();
    std::size_t next = 0;
    for (const OutlineSection& s : outline_.sections()) {
      OutlineSymbol section{s.header, SymbolRole::section, s.line, s.last_line, s.header_columns, {}};
      // Sites stand in file order: those of this section follow those before it.
      while (next < sites.size() && sites[next].line < s.line) ++next;
      // Stops at the first site past the section's last line and leaves it for the next section.
      // Skipped uses still advance `next`.
      for (; next < sites.size() && sites[next].line <= s.last_line; ++next) {
        const NameSite& n = sites[next];
        if (!n.defines || (!items && !is_group(n.kind))) continue;
        section.children.push_back({n.name, role_of(n.kind), n.line, n.line, n.columns, {}});
      }
      out.push_back(std::move(section));
    }
    return out;
  }

  // On the definition itself the same lookup applies, so no special case is needed for it.
  std::optional<NamePlace> definition(long long line, int column) const override {
    const NameSite* at = outline_.site_at(line, column);
    if (at == nullptr) return std::nullopt;
    const NameSite* d = outline_.definition_of(*at);
    if (d == nullptr) return std::nullopt;
    return place_of(*d);
  }

  std::vector<NamePlace> references(long long line, int column, bool include_declaration) const override {
    std::vector<NamePlace> out;
    const NameSite* at = outline_.site_at(line, column);
    if (at == nullptr) return out;
    for (const NameSite* s : outline_.sites_of(*at)) {
      if (!s->defines || include_declaration) out.push_back(place_of(*s));
    }
    return out;
  }

  std::vector<FoundName> names_matching(std::string_view query, std::size_t limit) const override {
    std::vector<FoundName> out;
    // Query and names are both folded to lower case, ASCII letters only: other letters must match
    // exactly. An empty query is found at position 0 of each name and so matches them all.
    std::string wanted(query);
    to_lower_ascii(wanted);
    std::string name;
    const std::vector<OutlineSection>& sections = outline_.sections();
    std::size_t section = 0;
    for (const NameSite& s : outline_.sites()) {
      // Tested before a name is added, so a limit of 0 gives an empty list.
      if (out.size() >= limit) break;
      if (!s.defines) continue;
      name = s.name;
      to_lower_ascii(name);
      if (name.find(wanted) == std::string::npos) continue;
      while (section + 1 < sections.size() && sections[section + 1].line <= s.line) ++section;
      out.push_back({s.name, role_of(s.kind), place_of(s), section < sections.size() ? sections[section].header : ""});
    }
    return out;
  }

  WritingChoices choices_at(std::string_view text, long long line, int column) const override {
    const WordChoices words = outline_.words_at(text, line, column);
    WritingChoices out;
    out.first_column = words.first_column;
    for (const WordChoice& w : words.words) out.choices.push_back({w.text, role_of(w.kind)});
    return out;
  }

 private:
  Outline outline_;
};

}  // namespace

std::unique_ptr<const DocumentNavigation> navigate_control_file(std::string_view text) {
  return std::make_unique<const ControlFileNavigation>(read_outline(text));
}

}  // namespace vcost::lsp
