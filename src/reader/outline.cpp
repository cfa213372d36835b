/*
 * Turns the text of a control file into an outline in a single pass, then answers cursor queries
 * from it. Each significant line either opens a section or goes to the handler of the current one,
 * which records the names it defines or uses as sites; the state for prior information and Pareto
 * lines carries over from line to line. When the text ends, equation operands without a definition
 * are dropped, and only then are the indexes by name built, since they hold positions in the final
 * site list. The queries rely on sites and sections being in line order.
 */
#include "reader/outline.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

#include "reader/frame/line_reader.h"
#include "reader/frame/read_context.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

// The list in which the reader looks a kind's names up.
char family(NameKind kind) {
  // The letter becomes the first character of the key in name_id. Kinds that share a letter share
  // ids, so a use recorded as a parameter finds a secondary parameter's definition, while a group
  // of the same spelling stays apart.
  switch (kind) {
    case NameKind::parameter_group:
      return 'g';
    case NameKind::parameter:
    case NameKind::secondary_parameter:
      return 'p';
    case NameKind::observation_group:
      return 'o';
    case NameKind::observation:
    case NameKind::prior_equation:
      break;
  }
  return 'r';
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// An equation's operators and the blanks between its operands.
bool ends_operand(char c) {
  // Function names and numbers are left over as operands too: "log(k1)*2" gives log, k1 and 2. The
  // filter at the end of read() removes those that no line defines.
  constexpr std::string_view kOperators = " \t^/*+-(),<>=!&|";
  return kOperators.find(c) != std::string_view::npos;
}

std::string lower_copy(std::string_view s) {
  std::string out(s);
  to_lower_ascii(out);
  return out;
}

// A name within quotes, as the Pareto lines may give it: the quotes dropped.
std::string_view unquoted(std::string_view entry) {
  while (!entry.empty() && (entry.front() == '"' || entry.front() == '\'')) entry.remove_prefix(1);
  while (!entry.empty() && (entry.back() == '"' || entry.back() == '\'')) entry.remove_suffix(1);
  return entry;
}

// What the prior-information reader expects next.
enum class Expect { label, factor, star, parameter, term_done, value, weight, group };

}  // namespace

// Reads the lines of a text in order, one section after another.
class OutlineBuilder {
 public:
  // Can be used once per builder, because the result is moved out at the end. Line numbers count
  // every line, blank ones included, so they match the text as an editor shows it; an empty text
  // counts as one empty line.
  Outline read(std::string_view text) {
    long long number = 0;
    std::size_t p = 0;
    while (p <= text.size()) {
      std::size_t nl = text.find('\n', p);
      if (nl == std::string_view::npos) nl = text.size();
      // A final line feed ends the last line: no empty line follows it.
      if (p == text.size() && p > 0) break;
      line(text.substr(p, nl - p), ++number);
      p = nl + 1;
    }
    if (!out_.sections_.empty()) out_.sections_.back().last_line = number;
    // Operands of equations are names only where the file defines them.
    std::vector<NameSite> kept;
    // This waits for the end of the text because an equation may use a parameter that is defined
    // further down. operand_ runs parallel to the unfiltered sites_, so both are read with the
    // same index.
    kept.reserve(out_.sites_.size());
    for (std::size_t i = 0; i < out_.sites_.size(); ++i) {
      NameSite& s = out_.sites_[i];
      if (operand_[i] && defined_.count(s.name_id) == 0) continue;
      kept.push_back(std::move(s));
    }
    out_.sites_ = std::move(kept);
    // Sized by names_, not by the kept sites: ids are never renumbered, so a name whose sites were
    // all dropped still has its slot, with -1 and an empty list.
    out_.definition_.assign(names_.size(), -1);
    out_.sites_by_name_.assign(names_.size(), {});
    for (std::size_t i = 0; i < out_.sites_.size(); ++i) {
      const NameSite& s = out_.sites_[i];
      const auto id = static_cast<std::size_t>(s.name_id);
      out_.sites_by_name_[id].push_back(static_cast<int>(i));
      // Sites are visited in file order, so a later duplicate definition does not replace the
      // first.
      if (s.defines && out_.definition_[id] < 0) out_.definition_[id] = static_cast<int>(i);
    }
    return std::move(out_);
  }

 private:
  void line(std::string_view raw, long long number) {
    std::string_view kept;
    if (!significant_line(raw, kept)) return;
    // kept must be a view into raw for this subtraction to hold. The offset lets columns_in_line
    // place an entry in the line as written.
    const std::size_t lead = static_cast<std::size_t>(kept.data() - raw.data());
    // A header needs a "*", so other lines are spared the lower-case copy. Prior-information terms
    // contain one as well, which is why header_section has the final say.
    if (kept.find('*') != std::string_view::npos) {
      const std::string lower = lower_copy(kept);
      const FileSection header = header_section(lower);
      if (header != FileSection::none) {
        begin_section(header, lower, kept, lead, number);
        return;
      }
    }
    switch (section_) {
      case FileSection::control_data:
        out_.control_lines_.push_back(number);
        return;
      case FileSection::parameter_groups:
        ++out_.item_lines_;
        define_first(NameKind::parameter_group, kept, lead, number);
        return;
      case FileSection::parameter_data:
        ++out_.item_lines_;
        parameter_line(kept, lead, number);
        return;
      case FileSection::observation_groups:
        ++out_.item_lines_;
        define_first(NameKind::observation_group, kept, lead, number);
        return;
      case FileSection::observation_data:
        // When the header mentions a file or is external, the first significant line after it is
        // no observation, so it is passed over and not counted as an item.
        if (external_name_next_) {
          external_name_next_ = false;
          return;
        }
        ++out_.item_lines_;
        observation_line(kept, lead, number);
        return;
      case FileSection::prior_information:
        ++out_.item_lines_;
        prior_line(kept, lead, number);
        return;
      case FileSection::other:
        if (pareto_) pareto_line(kept, lead, number);
        return;
      default:
        return;
    }
  }

  // Closes the previous section on the line before this header and resets the state kept between
  // lines, so an equation left unfinished in one section cannot swallow the first tokens of the
  // next.
  void begin_section(FileSection header, std::string_view lower, std::string_view kept, std::size_t lead,
                     long long number) {
    if (!out_.sections_.empty()) out_.sections_.back().last_line = number - 1;
    OutlineSection s;
    s.section = header;
    const std::string_view written = trim_right(kept);
    s.header.assign(written);
    s.line = number;
    s.header_columns = columns_in_line(kept, lead, written).value_or(Columns{1, 1});
    out_.sections_.push_back(std::move(s));
    section_ = header;
    pareto_ = header == FileSection::other && holds_header(lower, "* pareto");
    pareto_line_ = 0;
    expect_ = Expect::label;
    external_name_next_ = header == FileSection::observation_data &&
                          (lower.find("file") != std::string_view::npos || lower.find("external") != std::string_view::npos);
  }

  // Two entries get one id when family, lower-case text and the part within the width agree.
  // Parameter "Hyd1" has the key "phyd1" and group "Hyd1" the key "ghyd1", so they differ.
  int name_id(NameKind kind, std::string_view entry) {
    std::string key(1, family(kind));
    key.append(cut_to(entry, name_width(kind)));
    to_lower_ascii(key);
    // The size is taken before the insertion, so new names get 0, 1, 2 and so on without gaps and
    // can index vectors. For a known key the offered number is ignored.
    const auto [it, fresh] = names_.try_emplace(std::move(key), static_cast<int>(names_.size()));
    return it->second;
  }

  // Every site goes through here, which keeps sites_ and operand_ equal in length. An entry that
  // is empty, such as a pair of quotes once stripped, or that has no columns leaves no site.
  void add(NameKind kind, bool defines, std::string_view line, std::size_t lead, std::string_view entry,
           long long number, bool operand = false) {
    const std::optional<Columns> columns = columns_in_line(line, lead, entry);
    if (!columns || entry.empty()) return;
    NameSite s;
    s.kind = kind;
    s.defines = defines;
    s.line = number;
    s.columns = *columns;
    s.name.assign(entry);
    s.name_id = name_id(kind, entry);
    if (defines) defined_.insert(s.name_id);
    out_.sites_.push_back(std::move(s));
    operand_.push_back(operand);
  }

  void define_first(NameKind kind, std::string_view line, std::size_t lead, long long number) {
    const LineFields f(line);
    if (f.count() >= 1) add(kind, true, line, lead, f[1], number);
  }

  // A parameter line, a file-parameter line, a tied-parameter line (the
  // parameter and its parent) or an equation line (the secondary parameter
  // it defines and the names its expression uses).
  void parameter_line(std::string_view line, std::size_t lead, long long number) {
    // The equation test comes first, since blanks around the operators would make the entry counts
    // below meaningless. All that stands before the first "=" is the defined name.
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      add(NameKind::secondary_parameter, true, line, lead, trim_right(line.substr(0, eq)), number);
      const std::string_view expression = line.substr(eq + 1);
      std::size_t i = 0;
      while (i < expression.size()) {
        while (i < expression.size() && ends_operand(expression[i])) ++i;
        const std::size_t first = i;
        while (i < expression.size() && !ends_operand(expression[i])) ++i;
        if (i > first) add(NameKind::parameter, false, line, lead, expression.substr(first, i - first), number, true);
      }
      return;
    }
    const LineFields f(line);
    // Must precede the two-entry test: a file-parameter line with just two entries would otherwise
    // be taken for a tied parameter and its parent, and define nothing.
    if (f.count() >= 2 && equal_ignoring_case(cut_to(f[2], kWordWidth), "file_parameter")) {
      add(NameKind::parameter, true, line, lead, f[1], number);
      return;
    }
    if (f.count() == 2) {
      add(NameKind::parameter, false, line, lead, f[1], number);
      add(NameKind::parameter, false, line, lead, f[2], number);
      return;
    }
    if (f.count() < 3) return;
    add(NameKind::parameter, true, line, lead, f[1], number);
    // Entry 7 names the group. A line of three to six entries still defines its parameter but uses
    // no group.
    if (f.count() >= 7 && !equal_ignoring_case(cut_to(f[7], kWordWidth), kNoGroup)) {
      add(NameKind::parameter_group, false, line, lead, f[7], number);
    }
  }

  void observation_line(std::string_view line, std::size_t lead, long long number) {
    const LineFields f(line);
    if (f.count() >= 1) add(NameKind::observation, true, line, lead, f[1], number);
    if (f.count() >= 4) add(NameKind::observation_group, false, line, lead, f[4], number);
  }

  // The tokens of prior-information equations, which may go on over lines:
  // the label, the parameters of the terms (within "log(...)" or not) and
  // the observation group after the weight.
  void prior_line(std::string_view line, std::size_t lead, long long number) {
    const int len = static_cast<int>(trimmed_length(line));
    int left = 0;
    int right = 0;
    for (;;) {
      next_word(line, len, left, right);
      if (left == 0) return;
      // left and right count from 1 and both belong to the word: 3 and 5 give offset 2 and length
      // 3.
      const std::string_view token =
          line.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1));
      // A continuation mark leaves expect_ unchanged, so the equation simply goes on.
      if (token.front() == '&') continue;
      switch (expect_) {
        case Expect::label:
          add(NameKind::prior_equation, true, line, lead, token, number);
          expect_ = Expect::factor;
          continue;
        case Expect::factor:
          expect_ = Expect::star;
          continue;
        case Expect::star:
          // A token that does not fit abandons the equation, and the next token is read as a
          // label.
          expect_ = token == "*" ? Expect::parameter : Expect::label;
          continue;
        case Expect::parameter: {
          std::string_view name = token;
          // The size test demands at least one character inside the brackets. "log(k1)" has 7
          // characters, so 2 are taken from offset 4, giving "k1".
          if (name.size() > 5 && equal_ignoring_case(name.substr(0, 4), "log(") && name.back() == ')') {
            name = name.substr(4, name.size() - 5);
          }
          add(NameKind::parameter, false, line, lead, name, number);
          expect_ = Expect::term_done;
          continue;
        }
        case Expect::term_done:
          expect_ = token == "=" ? Expect::value : (token == "+" || token == "-") ? Expect::factor : Expect::label;
          continue;
        case Expect::value:
          expect_ = Expect::weight;
          continue;
        // right counts from 1, so used as an offset it points just past the weight.
        case Expect::weight:
          // A weight that ends its line ends the equation: it names no group.
          expect_ = is_blank(line.substr(static_cast<std::size_t>(right))) ? Expect::label : Expect::group;
          continue;
        case Expect::group:
          add(NameKind::observation_group, false, line, lead, token, number);
          expect_ = Expect::label;
          continue;
      }
    }
  }

  // The Pareto section: the observation group on its first line, the item
  // of the alternative termination (line 5, where line 4 asks for it) and
  // the items to report.
  void pareto_line(std::string_view line, std::size_t lead, long long number) {
    ++pareto_line_;
    const LineFields f(line);
    if (f.count() < 1) return;
    if (pareto_line_ == 1) {
      // The whole line is the group name here, not just its first entry.
      add(NameKind::observation_group, false, line, lead, unquoted(trim_right(line)), number);
    } else if (pareto_line_ == 4) {
      alt_term_ = f[1] == "1";
      report_line_ = alt_term_ ? 6 : 5;
    } else if (pareto_line_ == 5 && alt_term_) {
      add(NameKind::observation, false, line, lead, unquoted(f[1]), number);
    } else if (pareto_line_ == report_line_ + 1) {
      // The bound by kCapacity keeps j within what LineFields holds when the line has more
      // entries.
      for (int j = 1; j <= std::min(f.count(), LineFields::kCapacity); ++j) {
        add(NameKind::observation, false, line, lead, unquoted(f[j]), number);
      }
    }
  }

  Outline out_;
  FileSection section_ = FileSection::none;
  bool pareto_ = false;
  int pareto_line_ = 0;
  bool alt_term_ = false;
  int report_line_ = 0;
  bool external_name_next_ = false;
  Expect expect_ = Expect::label;
  std::unordered_map<std::string, int> names_;
  std::unordered_set<int> defined_;
  std::vector<bool> operand_;  // by site: an equation's operand
};

std::size_t name_width(NameKind kind) {
  switch (kind) {
    case NameKind::parameter_group:
    case NameKind::observation_group:
      return kGroupNameWidth;
    case NameKind::parameter:
    case NameKind::secondary_parameter:
      return kParameterNameWidth;
    case NameKind::observation:
    case NameKind::prior_equation:
      break;
  }
  return kObservationNameWidth;
}

Outline read_outline(std::string_view text) { return OutlineBuilder().read(text); }

const NameSite* Outline::site_at(long long line, int column) const {
  // The binary search depends on sites_ being sorted by line, which the builder ensures by reading
  // in order and filtering without reordering.
  const auto first = std::lower_bound(sites_.begin(), sites_.end(), line,
                                      [](const NameSite& s, long long l) { return s.line < l; });
  const NameSite* after = nullptr;
  for (auto it = first; it != sites_.end() && it->line == line; ++it) {
    if (column >= it->columns.first && column <= it->columns.last) return &*it;
    // For an entry in columns 3 to 6, column 7 is remembered only as a fallback; a site that holds
    // the column itself wins.
    if (column == it->columns.last + 1) after = &*it;
  }
  return after;
}

const NameSite* Outline::definition_of(const NameSite& site) const {
  // The site must come from this outline, because its name_id is used as an index unchecked.
  const int d = definition_[static_cast<std::size_t>(site.name_id)];
  return d < 0 ? nullptr : &sites_[static_cast<std::size_t>(d)];
}

// The pointers lead into sites_, so they must not outlive the outline.
std::vector<const NameSite*> Outline::sites_of(const NameSite& site) const {
  std::vector<const NameSite*> out;
  for (const int i : sites_by_name_[static_cast<std::size_t>(site.name_id)]) out.push_back(&sites_[static_cast<std::size_t>(i)]);
  return out;
}

WordChoices Outline::words_at(std::string_view text, long long line, int column) const {
  WordChoices out;
  // The characters before the cursor.
  std::size_t cut = 0;
  for (int seen = 0; cut < text.size(); ++cut) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. With a two-byte
    // first letter and column 2, cut ends at 2, so the letter is kept whole.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) continue;
    if (++seen == column) break;
  }
  const std::string_view before = text.substr(0, cut);
  const std::string_view written = trim_left(before);
  const int lead = static_cast<int>(before.size() - written.size());
  if (starts_with(written, "*")) {
    // All headers are offered whatever follows the "*", and the replacement starts at the "*"
    // itself, so the typed part is overwritten.
    out.first_column = lead + 1;
    for (const std::string_view h : section_headers()) out.words.push_back({std::string(h), WordChoice::Kind::section_header});
    return out;
  }
  if (written.find('#') != std::string_view::npos) return out;
  // The entry the cursor stands in or begins.
  int entry = 0;
  int entry_first = column;
  int character = 0;
  bool in_entry = false;
  // Counts entries up to the cursor, a run of separators being one gap. "p1  lo" leaves the cursor
  // in entry 2, which starts at column 5; after "p1 " it begins entry 2 at column 4.
  for (std::size_t i = 0; i < before.size(); ++i) {
    if ((static_cast<unsigned char>(before[i]) & 0xC0) == 0x80) continue;
    ++character;
    const bool separator = is_separator(before[i]);
    if (!separator && !in_entry) {
      ++entry;
      entry_first = character;
    }
    in_entry = !separator;
  }
  if (!in_entry) {
    ++entry;
    entry_first = column;
  }
  out.first_column = entry_first;

  // The section the line stands in.
  const auto after = std::upper_bound(sections_.begin(), sections_.end(), line,
                                      [](long long l, const OutlineSection& s) { return l < s.line; });
  // upper_bound finds the first header below the line, so the section before it holds the line. At
  // the beginning there is none, and the line stands above the first header.
  if (after == sections_.begin()) return out;
  const OutlineSection& section = *(after - 1);
  if (section.line == line) return out;
  const auto add_words = [&](std::span<const std::string_view> words, WordChoice::Kind kind) {
    for (const std::string_view w : words) out.words.push_back({std::string(w), kind});
  };
  const auto add_groups = [&](NameKind kind) {
    // Names are told apart by id, so a group defined twice, or in another case, is offered once in
    // its first spelling.
    std::unordered_set<int> met;
    for (const NameSite& s : sites_) {
      if (s.kind == kind && s.defines && met.insert(s.name_id).second) out.words.push_back({s.name, WordChoice::Kind::group_name});
    }
  };
  switch (section.section) {
    case FileSection::control_data: {
      // The line's place among the section's lines: a line not yet
      // significant (blank while it is written) is the next one.
      const auto at = std::lower_bound(control_lines_.begin(), control_lines_.end(), line);
      const int control_line = static_cast<int>(at - std::lower_bound(control_lines_.begin(), control_lines_.end(), section.line)) + 1;
      const std::span<const std::string_view> words = allowed_words(FileSection::control_data, control_line, entry);
      if (!words.empty()) {
        add_words(words, WordChoice::Kind::word);
        return out;
      }
      if (control_line > 1) {
        add_words(control_line_option_words(control_line), WordChoice::Kind::option_word);
        for (const std::string_view k : control_line_keywords(control_line)) {
          out.words.push_back({std::string(k) + "=", WordChoice::Kind::keyword});
        }
      }
      return out;
    }
    case FileSection::parameter_groups:
      add_words(allowed_words(FileSection::parameter_groups, 0, entry), WordChoice::Kind::word);
      return out;
    case FileSection::parameter_data:
      // An equation has no numbered entries, so nothing is offered once "=" stands before the
      // cursor.
      if (written.find('=') != std::string_view::npos) return out;
      if (entry == 7) {
        add_groups(NameKind::parameter_group);
        out.words.push_back({std::string(kNoGroup), WordChoice::Kind::word});
      } else {
        add_words(allowed_words(FileSection::parameter_data, 0, entry), WordChoice::Kind::word);
      }
      return out;
    case FileSection::observation_data:
      // Entry 4 is the one observation_line records as the group.
      if (entry == 4) add_groups(NameKind::observation_group);
      return out;
    default:
      return out;
  }
}

}  // namespace vcost
