// The equation engine: checks the expression of an equation line of the
// parameter data section and keeps it in compiled form.
//
// Parsing is purely syntactic: nothing is looked up or evaluated. The
// compiled form is a list of terms: operands (at most 25 characters),
// the operators "^", "/", "*", "-", "+", "(", ")", ",", the relational and
// logical operators as one-byte codes 200 to 207, and function applications
// bracketed by the markers "~#str_<n>" and "~#fin_" (a unary minus is
// function 15, a unary plus function 16).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcost {

// Longest expression text, and the capacity of the packed compiled text.
inline constexpr std::size_t max_eqn_length = 2000;
// Most terms an expression may compile to.
inline constexpr std::size_t max_eqn_terms = 500;
// Width of one term; a longer operand keeps its first 25 characters.
inline constexpr std::size_t eqn_term_width = 25;

// Codes of the relational and logical operators in the term list.
inline constexpr unsigned char eqn_code_lt = 200;   // ".lt."  "<"
inline constexpr unsigned char eqn_code_le = 201;   // ".le."  "<="
inline constexpr unsigned char eqn_code_eq = 202;   // ".eq."  "=="
inline constexpr unsigned char eqn_code_gt = 203;   // ".gt."  ">"
inline constexpr unsigned char eqn_code_ge = 204;   // ".ge."  ">="
inline constexpr unsigned char eqn_code_ne = 205;   // ".ne."  "!="
inline constexpr unsigned char eqn_code_and = 206;  // ".and." "&&"
inline constexpr unsigned char eqn_code_or = 207;   // ".or."  "||"

// The compiled form of the most recently installed equation.
struct CompiledEquation {
  int nterm = 0;                // number of terms
  int trmlen = 0;               // total length of the packed text
  std::string packed;           // the terms, each trimmed, end to end
  std::vector<int> start;       // 1-based start of each term in `packed`
};

// Why an equation was refused: the message and its code in the table of
// findings (the EQ group of findings/finding_table.h), and the part of the
// text at fault where the fault concerns one part of it (a name that is no
// function, a stray "=", the operator the text ends in): its first position
// in the text given (0-based) and its length; npos for the whole text.
struct EquationFault {
  std::string_view code;
  std::string message;
  std::size_t at = std::string_view::npos;
  std::size_t length = 0;
};

// install_equation: parses `text` (the expression after the "=", left-adjusted).
// Returns 0 with the compiled form in last_compiled_equation() (`fault` untouched); 1 with
// the fault, leaving last_compiled_equation() as it was. Faults, checked in this order:
// the text is empty (kEquationEmpty); it, or its packed compiled form, is
// beyond 2000 characters (kEquationTooLong); its parentheses do not balance
// (kEquationUnbalanced); a stray "=" (kEquationSyntax); more than 500 terms
// (kEquationTooManyItems); a name before "(" that is no function
// (kEquationFunctionName); it ends in an operator, or a unary sign has no
// operand (kEquationSyntax).
int install_equation(std::string_view text, EquationFault& fault);
// The same, giving only the fault's message.
int install_equation(std::string_view text, std::string& message);

// The compiled form of the last successful installation.
const CompiledEquation& last_compiled_equation();

}  // namespace vcost
