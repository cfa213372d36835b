#include "equation/equation.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "findings/finding_table.h"
#include "text/fixed_text.h"
#include "text/message_format.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {

using Term = FixedText<eqn_term_width>;

constexpr std::string_view str_marker = "~#str_";
constexpr std::string_view fin_marker = "~#fin_";

struct CodedOperator {
  std::string_view dotted;
  std::string_view symbolic;
  unsigned char code;
};

constexpr std::array<CodedOperator, 8> coded_operators{{
    {".lt.", "<", eqn_code_lt},
    {".le.", "<=", eqn_code_le},
    {".eq.", "==", eqn_code_eq},
    {".gt.", ">", eqn_code_gt},
    {".ge.", ">=", eqn_code_ge},
    {".ne.", "!=", eqn_code_ne},
    {".and.", "&&", eqn_code_and},
    {".or.", "||", eqn_code_or},
}};

// Function names, numbered from 1 in this order; "!" is recorded as ".not.".
constexpr std::array<std::string_view, 21> funct{
    "abs", "acos", "asin", "atan", "cos", "cosh", "exp", "log", "log10", "sin", "sinh",
    "sqrt", "tan", "tanh", "neg", "pos", "min", "max", "mod", ".not.", "!"};
constexpr int funct_neg = 15;
constexpr int funct_pos = 16;
constexpr int funct_not = 20;

// Module state, reused from one equation to the next so that installing an
// equation allocates nothing once the buffers have grown.
struct EquationState {
  std::string work;                  // the lower-cased, operator-coded text
  std::size_t work_at = 0;           // position in the text given of work's first character
  std::vector<Term> aterm;           // the term list
  // Where each term that tokenize made stands in work: its first position
  // and its length (a term may be cut; a power operator may hold blanks).
  std::vector<std::pair<std::size_t, std::size_t>> term_span;
  std::vector<std::size_t> opened;   // open "(" while matching parentheses
  std::vector<std::size_t> closer;   // closing ")" of each "(" (npos: none)
  std::vector<std::size_t> starts;   // terms turned into "~#str_" markers
  std::vector<int> powers;           // pending powers of one unary operand
};

EquationState& state() {
  static EquationState s;
  return s;
}

CompiledEquation g_last_compiled_equation;

constexpr std::size_t none = static_cast<std::size_t>(-1);

bool is_code(unsigned char c) { return c >= eqn_code_lt && c <= eqn_code_or; }

bool is_operator_char(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  switch (c) {
    case '^': case '/': case '*': case '-': case '+': case '(': case ')':
      return true;
    default:
      return is_code(c);
  }
}

// An operand ends before a comma or an operator character.
bool ends_operand(char ch) { return ch == ',' || is_operator_char(ch); }

bool is_code_term(const Term& t) { return t.size() == 1 && is_code(static_cast<unsigned char>(t.view()[0])); }
bool is_sign(const Term& t) { return t == "+" || t == "-"; }
bool is_str(const Term& t) { return starts_with(t.view(), str_marker); }
bool is_fin(const Term& t) { return starts_with(t.view(), fin_marker); }

// Binary operators: an expression may not end in one.
bool is_binary_operator(const Term& t) {
  return t == "*" || t == "+" || t == "-" || t == "/" || t == "^" || is_code_term(t);
}

// Terms after which "(" is plain grouping rather than a function application.
bool is_grouping_context(const Term& t) { return t == "(" || t == "," || is_binary_operator(t); }

// Terms after which "+" or "-" is a unary sign.
bool is_unary_context(const Term& t) { return is_grouping_context(t) || is_str(t); }

// Function number of a name (its first six characters), 0 when it is none.
int function_number(const Term& t) {
  const std::string_view name = cut_to(t.view(), 6);
  for (std::size_t i = 0; i < funct.size(); ++i) {
    if (name == funct[i]) return i + 1 == funct.size() ? funct_not : static_cast<int>(i + 1);
  }
  return 0;
}

Term make_marker(std::string_view prefix, int number) {
  std::string text(prefix);
  if (number > 0) text += std::to_string(number);
  return Term(text);
}

// The markers, made once: "~#fin_" and "~#str_1" .. "~#str_<last function>".
struct Markers {
  Term fin = make_marker(fin_marker, 0);
  std::array<Term, funct.size() + 1> str{};
  Markers() {
    for (std::size_t f = 1; f < str.size(); ++f) str[f] = make_marker(str_marker, static_cast<int>(f));
  }
};

const Term& marker(std::string_view prefix, int number) {
  static const Markers markers;
  if (prefix == fin_marker) return markers.fin;
  return markers.str[static_cast<std::size_t>(number)];
}

int fail(EquationFault& fault, const finding::FindingTemplate& finding,
         std::initializer_list<MessageValue> values = {}) {
  fault.code = finding.code;
  fault.message = format_message(finding.text, values);
  fault.at = std::string_view::npos;
  fault.length = 0;
  return 1;
}

// fail, for a fault that lies on the `length` characters of the text given
// from `at`.
int fail_on(EquationFault& fault, std::size_t at, std::size_t length, const finding::FindingTemplate& finding,
            std::initializer_list<MessageValue> values = {}) {
  fail(fault, finding, values);
  fault.at = at;
  fault.length = length;
  return 1;
}

// Every occurrence of `op` becomes its code followed by blanks. Occurrences
// do not overlap and a replacement never forms a new one, so one left to
// right pass finds them all.
void code_operator(std::string& work, std::string_view op, unsigned char code) {
  for (std::size_t pos = work.find(op); pos != std::string::npos; pos = work.find(op, pos + op.size())) {
    work[pos] = static_cast<char>(code);
    std::fill_n(work.begin() + static_cast<std::ptrdiff_t>(pos) + 1, op.size() - 1, ' ');
  }
}

// True when a "." is followed by the first letter of a dotted operator.
bool has_dotted_word(std::string_view w) {
  for (std::size_t pos = w.find('.'); pos != std::string_view::npos && pos + 1 < w.size(); pos = w.find('.', pos + 1)) {
    for (const CodedOperator& op : coded_operators) {
      if (w[pos + 1] == op.dotted[1]) return true;
    }
  }
  return false;
}

// True when the text holds a character that starts a symbolic operator.
bool has_symbolic_operator(std::string_view w) {
  return std::any_of(w.begin(), w.end(), [](char c) {
    return c == '<' || c == '>' || c == '=' || c == '!' || c == '&' || c == '|';
  });
}

// Splits the work text into terms. Returns 0, or 1 with the fault set when
// a 501st term is met (tokenizing stops there, so a long text costs nothing
// beyond the limit).
int tokenize(EquationFault& fault) {
  EquationState& s = state();
  const std::string& w = s.work;
  const std::size_t n = trimmed_length(w);
  std::size_t pos = 0;
  for (;;) {
    while (pos < n && w[pos] == ' ') ++pos;
    if (pos >= n) return 0;
    const std::size_t start = pos;
    std::string_view term;
    if (is_operator_char(w[pos])) {
      term = std::string_view(w).substr(pos, 1);
      ++pos;
      if (term == "*") {
        // Two asterisks, even with blanks between them, are the power operator.
        std::size_t q = pos;
        while (q < n && w[q] == ' ') ++q;
        if (q < n && w[q] == '*') {
          term = "^";
          pos = q + 1;
        }
      }
    } else if (w[pos] == ',') {
      term = ",";
      ++pos;
    } else {
      std::size_t j = pos;
      while (j < n && !ends_operand(w[j])) ++j;
      std::size_t end = j;
      // A number such as 1.5e-3 carries its exponent sign: try the operand
      // extended over the sign and what follows it, and keep the extension
      // when it reads as a real.
      if (j < n && j - pos >= 2 && (w[j] == '-' || w[j] == '+') && (w[j - 1] == 'd' || w[j - 1] == 'e') &&
          j + 1 < n) {
        std::size_t k = j + 1;
        while (k < n && !ends_operand(w[k])) ++k;
        double value = 0;
        if (parse_real(std::string_view(w).substr(pos, k - pos), value)) end = k;
      }
      term = std::string_view(w).substr(pos, end - pos);
      pos = end;
    }
    if (s.aterm.size() == max_eqn_terms) return fail(fault, finding::kEquationTooManyItems);
    s.aterm.emplace_back(term);
    s.term_span.emplace_back(start, pos - start);
  }
}

// eqn_compress: removes the deleted (blank) terms, keeping the order of the
// others.
void eqn_compress() {
  auto& aterm = state().aterm;
  aterm.erase(std::remove_if(aterm.begin(), aterm.end(), [](const Term& t) { return t.empty(); }), aterm.end());
}

// Turns each function name before "(" into its "~#str_" marker, the ")"
// closing that "(" into "~#fin_", and drops the "(".
int mark_functions(EquationFault& fault) {
  EquationState& s = state();
  auto& aterm = s.aterm;
  s.starts.clear();
  for (std::size_t i = 1; i < aterm.size(); ++i) {
    if (aterm[i] != "(" || is_grouping_context(aterm[i - 1])) continue;
    const int f = function_number(aterm[i - 1]);
    if (f == 0) {
      // The terms still stand as tokenize made them.
      const auto [at, length] = s.term_span[i - 1];
      return fail_on(fault, s.work_at + at, length, finding::kEquationFunctionName, {{"name", aterm[i - 1].view()}});
    }
    aterm[i - 1] = marker(str_marker, f);
    s.starts.push_back(i - 1);
  }
  if (s.starts.empty()) return 0;

  // The ")" closing a "(" is where the nesting count started at that "("
  // first returns to zero; one pass with a stack finds it for every "(".
  // Only the total count has been checked, so a "(" may have no closer.
  s.opened.clear();
  s.closer.assign(aterm.size(), none);
  for (std::size_t i = 0; i < aterm.size(); ++i) {
    if (aterm[i] == "(") {
      s.opened.push_back(i);
    } else if (aterm[i] == ")" && !s.opened.empty()) {
      s.closer[s.opened.back()] = i;
      s.opened.pop_back();
    }
  }
  for (const std::size_t f : s.starts) {
    const std::size_t open = f + 1;
    if (s.closer[open] != none) aterm[s.closer[open]] = marker(fin_marker, 0);
    aterm[open] = Term();
  }
  eqn_compress();
  return 0;
}

// eqn_expand_neg: rewrites the unary sign at `p` as a function marker and
// inserts "~#fin_" after its operand: one operand together with any chain
// of powers that follows it. The caller has made room for the one term.
int eqn_expand_neg(std::size_t p, EquationFault& fault) {
  EquationState& s = state();
  auto& aterm = s.aterm;
  aterm[p] = marker(str_marker, aterm[p] == "-" ? funct_neg : funct_pos);
  int d = 0;
  // One entry per "^" at most, so the stack never holds more than the terms.
  s.powers.clear();
  std::size_t power_at = none;
  for (std::size_t i = p + 1; i < aterm.size(); ++i) {
    const Term& t = aterm[i];
    if (is_sign(t)) continue;
    if (t == "(" || is_str(t)) {
      ++d;
    } else if (t == ")" || is_fin(t)) {
      --d;
    }
    if (i + 1 < aterm.size() && aterm[i + 1] == "^") {
      ++d;
      s.powers.push_back(d);
      power_at = i + 1;
      continue;
    }
    if (i != power_at) {
      while (!s.powers.empty() && s.powers.back() == d) {
        s.powers.pop_back();
        --d;
      }
    }
    if (d < 0) return fail(fault, finding::kEquationSyntax);
    if (d == 0) {
      aterm.insert(aterm.begin() + static_cast<std::ptrdiff_t>(i) + 1, marker(fin_marker, 0));
      return 0;
    }
  }
  // The operand never closes: its parentheses only balance in total, as in
  // a)*-(b. There is nowhere to put the closing marker.
  return fail(fault, finding::kEquationSyntax);
}

// eqn_parse: builds the term list of `text`. Returns 0, or 1 with the fault.
int eqn_parse(std::string_view text, EquationFault& fault) {
  EquationState& s = state();
  s.aterm.clear();
  s.term_span.clear();

  const std::size_t length = trimmed_length(text);
  if (length == 0) return fail(fault, finding::kEquationEmpty);
  if (length > max_eqn_length) return fail(fault, finding::kEquationTooLong);

  s.work.assign(trim_left(text.substr(0, length)));
  s.work_at = length - s.work.size();
  to_lower_ascii(s.work);

  long long depth = 0;
  for (const char c : s.work) depth += (c == '(') - (c == ')');
  if (depth != 0) return fail(fault, finding::kEquationUnbalanced);

  // Dotted forms first; symbolic forms in reverse order, so that ">=" and
  // "<=" are coded before ">" and "<" are looked for. Most expressions hold
  // none of them, which one look at the text tells.
  if (has_dotted_word(s.work)) {
    for (const CodedOperator& op : coded_operators) code_operator(s.work, op.dotted, op.code);
  }
  if (has_symbolic_operator(s.work)) {
    for (auto op = coded_operators.rbegin(); op != coded_operators.rend(); ++op) {
      code_operator(s.work, op->symbolic, op->code);
    }
  }
  // Coding an operator keeps every position: what is left of "=" stands
  // where it was written.
  if (const std::size_t stray = s.work.find('='); stray != std::string::npos)
    return fail_on(fault, s.work_at + stray, 1, finding::kEquationSyntax);

  if (tokenize(fault) != 0) return 1;

  if (s.aterm.size() > 2 && mark_functions(fault) != 0) return 1;

  // A binary operator at the end is the last term tokenize made (mark_functions
  // drops only "(" after a function name): it runs to the end of the text,
  // a coded operator over all of its characters.
  if (is_binary_operator(s.aterm.back())) {
    const std::size_t at = s.work_at + s.term_span.back().first;
    return fail_on(fault, at, length - at, finding::kEquationSyntax);
  }

  // Unary signs, first to last. Expanding the sign at p changes nothing
  // before p and leaves no sign at p, so the search for the next one can go
  // on from p + 1 instead of from the first term.
  for (std::size_t p = 0; p < s.aterm.size(); ++p) {
    if (!is_sign(s.aterm[p]) || (p > 0 && !is_unary_context(s.aterm[p - 1]))) continue;
    if (s.aterm.size() >= max_eqn_terms) return fail(fault, finding::kEquationTooManyItems);
    if (eqn_expand_neg(p, fault) != 0) return 1;
  }
  return 0;
}

}  // namespace

int install_equation(std::string_view text, EquationFault& fault) {
  if (eqn_parse(text, fault) != 0) return 1;

  const auto& aterm = state().aterm;
  std::size_t total = 0;
  for (const Term& t : aterm) total += t.size();
  // Function markers and unary rewriting lengthen the text; the packed form
  // keeps the capacity of the expression text itself.
  if (total > max_eqn_length) return fail(fault, finding::kEquationTooLong);

  g_last_compiled_equation.nterm = static_cast<int>(aterm.size());
  g_last_compiled_equation.trmlen = static_cast<int>(total);
  g_last_compiled_equation.packed.clear();
  g_last_compiled_equation.start.clear();
  for (const Term& t : aterm) {
    g_last_compiled_equation.start.push_back(static_cast<int>(g_last_compiled_equation.packed.size()) + 1);
    g_last_compiled_equation.packed.append(t.view());
  }
  return 0;
}

int install_equation(std::string_view text, std::string& message) {
  EquationFault fault;
  if (install_equation(text, fault) == 0) return 0;
  message = std::move(fault.message);
  return 1;
}

const CompiledEquation& last_compiled_equation() { return g_last_compiled_equation; }

}  // namespace vcost
