/*
 * Feeds equation texts to install_equation and checks the result: 0 and a compiled form for a good
 * text, 1 and a message for a bad one. The compiled form is shared state that outlives each call.
 * A test therefore installs first, stops if that fails, and only then reads
 * last_compiled_equation. Two tables drive the bulk of the checks, one pairing texts with expected
 * terms and one with expected messages. The single tests after them cover packing, size limits,
 * what a failure leaves behind, deep nesting and running time.
 */
#include "equation/equation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace vcost {
namespace {

using Terms = std::vector<std::string>;

// The terms of the compiled form, cut out of the packed text by their starts.
Terms terms_of(const CompiledEquation& c) {
  Terms out;
  for (int i = 0; i < c.nterm; ++i) {
    // Starts count from 1, so one is taken off to get a string offset. In "2*x+~#str_9y~#fin_" the
    // fifth and sixth starts are 5 and 12, which gives offsets 4 to 11 and the term "~#str_9".
    const auto from = static_cast<std::size_t>(c.start[static_cast<std::size_t>(i)] - 1);
    // A term ends where the next one starts. The last term has no successor and ends at trmlen, so
    // start needs only nterm entries and no closing one.
    const auto to = i + 1 < c.nterm ? static_cast<std::size_t>(c.start[static_cast<std::size_t>(i) + 1] - 1)
                                    : static_cast<std::size_t>(c.trmlen);
    out.push_back(c.packed.substr(from, to - from));
  }
  return out;
}

// An operator is packed as a single byte, whichever spelling it had in the text.
std::string code(unsigned char c) { return std::string(1, static_cast<char>(c)); }
// The number is the function's place in the table the compiler uses, as the all_functions row
// lists it: abs is 1, log10 is 9, mod is 19. The unary signs share 15 and 16 with neg and pos, and
// both spellings of not give 20.
std::string str(int f) { return "~#str_" + std::to_string(f); }
// Closes a function call or the operand of a unary sign. A plain group keeps its ")" instead. The
// case tables are built from these strings during start-up, in order of definition, so the strings
// have to stay above the tables.
const std::string fin = "~#fin_";
const std::string LT = code(eqn_code_lt), LE = code(eqn_code_le), EQ = code(eqn_code_eq), GT = code(eqn_code_gt),
                  GE = code(eqn_code_ge), NE = code(eqn_code_ne), AND = code(eqn_code_and), OR = code(eqn_code_or);

// A count of zero or less gives an empty string.
std::string repeat(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

// n operands "a" joined by "+": 2n - 1 terms.
std::string sum_of(int n) { return "a" + repeat("+a", n - 1); }

// Expects the install to fail and hands back the message. The check does not stop the test, so if
// the text is accepted after all, the caller still goes on to compare whatever the message holds.
std::string message_for(const std::string& text) {
  std::string message;
  EXPECT_EQ(install_equation(text, message), 1) << text;
  return message;
}

// ---------------------------------------------------------------- accepted

struct Accepted {
  // Also becomes the last part of the test's name, so it has to be unique in its table and use
  // only letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::string text;
  Terms terms;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the type.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class AcceptedEquation : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedEquation, CompilesToTerms) {
  const Accepted& c = GetParam();
  std::string message = "untouched";
  // Has to stop the test on failure, because the compiled form would then still be that of an
  // earlier equation.
  ASSERT_EQ(install_equation(c.text, message), 0) << message;
  // Success must leave the caller's message alone.
  EXPECT_EQ(message, "untouched");
  const CompiledEquation& e = last_compiled_equation();
  EXPECT_EQ(terms_of(e), c.terms);
  EXPECT_EQ(e.nterm, static_cast<int>(c.terms.size()));
  // terms_of cannot notice a trmlen that is too large, since substr stops at the end of the text,
  // so the length is compared on its own.
  EXPECT_EQ(e.trmlen, static_cast<int>(e.packed.size()));
}

// Rules the rows pin down: operands are lower-cased, keep inner blanks and are cut to 25
// characters. A unary sign wraps one operand with its whole chain of powers, so "-a^b*c" would
// close before the "*", as "-a^(b+c)*d" shows. A sign after "e" or "d" joins a number only if a
// digit follows and no exponent came before: "1e-3" is one term, "x1e-3" is three. "!" is the not
// function only before "("; otherwise it belongs to the operand, so in "!-a" the minus is a binary
// one.
const Accepted accepted_cases[] = {
    // Forms the format documents as valid.
    {"product_and_function", "2*x+log10(y)", {"2", "*", "x", "+", str(9), "y", fin}},
    {"min_max", "max(a,b)-min(c,d)", {str(18), "a", ",", "b", fin, "-", str(17), "c", ",", "d", fin}},
    {"dotted_logic", "(a.gt.b).and.(c<=d)", {"(", "a", GT, "b", ")", AND, "(", "c", LE, "d", ")"}},
    {"bang_not", "!(a==b)", {str(20), "a", EQ, "b", fin}},
    {"dotted_not", ".not.(a)", {str(20), "a", fin}},
    {"minus_power", "-x^2", {str(15), "x", "^", "2", fin}},
    {"exponent_number", "1.5e-3*p1", {"1.5e-3", "*", "p1"}},
    {"double_equals", "a==b", {"a", EQ, "b"}},
    {"leading_plus", "+x", {str(16), "x", fin}},
    {"minus_in_group", "(-x)", {"(", str(15), "x", fin, ")"}},
    {"sign_after_operand", "(x-)", {"(", "x", "-", ")"}},
    {"upper_case", "LOG(X)", {str(8), "x", fin}},
    {"inner_blank", "a b", {"a b"}},
    {"caret_power", "x^2", {"x", "^", "2"}},
    {"double_star_power", "x**2", {"x", "^", "2"}},
    {"split_double_star", "x* *2", {"x", "^", "2"}},
    {"triple_star", "x***2", {"x", "^", "*", "2"}},
    {"blank_before_paren", "sqrt (x)", {str(12), "x", fin}},
    {"all_functions",
     "abs(acos(asin(atan(cos(cosh(exp(log(log10(sin(sinh(sqrt(tan(tanh(neg(pos(min(max(mod(.not.(!(a)))))))))))))))))))))",
     {str(1),  str(2),  str(3),  str(4),  str(5),  str(6),  str(7),  str(8),  str(9),  str(10), str(11), str(12),
      str(13), str(14), str(15), str(16), str(17), str(18), str(19), str(20), str(20), "a",    fin,     fin,
      fin,     fin,     fin,     fin,     fin,     fin,     fin,     fin,     fin,     fin,     fin,     fin,
      fin,     fin,     fin,     fin,     fin,     fin,     fin}},
    {"nested_function_and_group", "max(a,(b))", {str(18), "a", ",", "(", "b", ")", fin}},
    {"blanks_between_terms", "   a  +  b   ", {"a", "+", "b"}},
    {"operand_cut_to_25", "abcdefghijklmnopqrstuvwxyz0123+b", {"abcdefghijklmnopqrstuvwxy", "+", "b"}},

    // Relational and logical operators, both spellings.
    {"lt_dotted", "a.lt.b", {"a", LT, "b"}},
    {"le_dotted", "a.LE.b", {"a", LE, "b"}},
    {"eq_dotted", "a.eq.b", {"a", EQ, "b"}},
    {"gt_dotted", "a.gt.b", {"a", GT, "b"}},
    {"ge_dotted", "a.ge.b", {"a", GE, "b"}},
    {"ne_dotted", "a.ne.b", {"a", NE, "b"}},
    {"and_dotted", "a.and.b", {"a", AND, "b"}},
    {"or_dotted", "a.or.b", {"a", OR, "b"}},
    {"lt_symbol", "a<b", {"a", LT, "b"}},
    {"le_symbol", "a<=b", {"a", LE, "b"}},
    {"eq_symbol", "a==b", {"a", EQ, "b"}},
    {"gt_symbol", "a>b", {"a", GT, "b"}},
    {"ge_symbol", "a>=b", {"a", GE, "b"}},
    {"ne_symbol", "a!=b", {"a", NE, "b"}},
    {"and_symbol", "a&&b", {"a", AND, "b"}},
    {"or_symbol", "a||b", {"a", OR, "b"}},
    {"ne_is_not_bang", "!a!=b", {"!a", NE, "b"}},

    // Unary signs: one operand with any chain of powers after it.
    {"minus_then_product", "-a*b", {str(15), "a", fin, "*", "b"}},
    {"minus_power_chain", "-a^b^c", {str(15), "a", "^", "b", "^", "c", fin}},
    {"minus_group_power", "-(a+b)^2", {str(15), "(", "a", "+", "b", ")", "^", "2", fin}},
    {"minus_power_of_group", "-a^(b+c)*d", {str(15), "a", "^", "(", "b", "+", "c", ")", fin, "*", "d"}},
    {"minus_function_power", "-log(x)^2", {str(15), str(8), "x", fin, "^", "2", fin}},
    {"sign_after_product", "a*-b", {"a", "*", str(15), "b", fin}},
    {"sign_after_minus", "a--b", {"a", "-", str(15), "b", fin}},
    {"double_minus", "--a", {str(15), str(15), "a", fin, fin}},
    {"minus_in_exponent", "a^-b^c", {"a", "^", str(15), "b", "^", "c", fin}},
    {"minus_both_sides_of_power", "-a^-b", {str(15), "a", "^", str(15), "b", fin, fin}},
    {"signs_in_arguments", "max(-a,+b)", {str(18), str(15), "a", fin, ",", str(16), "b", fin, fin}},
    {"sign_after_relation", "a.lt.-b", {"a", LT, str(15), "b", fin}},
    {"sign_after_not", "!-a", {"!", "-", "a"}},  // "!" without "(" is an operand
    {"thirteen_powers", "-a^b^c^d^e^f^g^h^i^j^k^l^m^n",
     {str(15), "a", "^", "b", "^", "c", "^", "d", "^", "e", "^", "f", "^", "g", "^", "h", "^", "i", "^", "j",
      "^", "k", "^", "l", "^", "m", "^", "n", fin}},

    // Exponent signs belong to a number only.
    {"name_with_e", "x1e-3", {"x1e", "-", "3"}},
    {"d_exponent", "2d+3", {"2d+3"}},
    {"upper_exponent", "1E-3", {"1e-3"}},
    {"single_letter_e", "e-3", {"e", "-", "3"}},
    {"no_second_exponent", "1e-3e-4", {"1e", "-", "3e-4"}},
    {"blank_in_exponent", "1e- 3*x", {"1e- 3", "*", "x"}},
    {"exponent_not_number", "1e-x", {"1e", "-", "x"}},
    {"sign_without_letter", "1.5-3", {"1.5", "-", "3"}},
    {"q_is_no_exponent_here", "1q-3", {"1q", "-", "3"}},

    // Only the total of the parentheses is counted.
    {"parens_reversed", ")+(", {")", "+", "("}},
    {"empty_parens", "()", {"(", ")"}},
    {"function_never_closed", "a)+log(b", {"a", ")", "+", str(8), "b"}},
};

INSTANTIATE_TEST_SUITE_P(Equation, AcceptedEquation, ::testing::ValuesIn(accepted_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Equation, PacksTermsEndToEnd) {
  std::string message;
  ASSERT_EQ(install_equation("2*x+log10(y)", message), 0);
  const CompiledEquation& e = last_compiled_equation();
  EXPECT_EQ(e.nterm, 7);
  EXPECT_EQ(e.packed, "2*x+~#str_9y~#fin_");
  EXPECT_EQ(e.trmlen, 18);
  // "~#str_9" takes seven characters, which moves the start from 5 to 12; the final "~#fin_"
  // starts at 13 and its six characters end at 18.
  EXPECT_EQ(e.start, (std::vector<int>{1, 2, 3, 4, 5, 12, 13}));
}

TEST(Equation, PowerSpellingsCompileAlike) {
  std::string message;
  ASSERT_EQ(install_equation("x**2", message), 0);
  // Held by value, because the next successful install replaces the compiled form.
  const CompiledEquation stars = last_compiled_equation();
  ASSERT_EQ(install_equation("x^2", message), 0);
  EXPECT_EQ(last_compiled_equation().packed, stars.packed);
  EXPECT_EQ(last_compiled_equation().start, stars.start);
}

// ---------------------------------------------------------------- rejected

struct Rejected {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const Rejected& c, std::ostream* os) { *os << c.name; }

class RejectedEquation : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedEquation, GivesMessage) {
  const Rejected& c = GetParam();
  EXPECT_EQ(message_for(c.text), c.message);
}

// Messages are compared whole, so each character counts, including the two blanks before the
// quoted name in bad_function.
const std::string empty = "Error in equation: equation is empty.";
const std::string too_long = "Error in equation: equation is too long.";
const std::string unbalanced = "Error in equation: unbalanced parantheses.";
const std::string syntax = "Error in equation: illegal equation syntax.";
const std::string too_many = "Error in equation: to many items in expression.";
std::string bad_function(const std::string& name) { return "Error in equation: illegal function name  \"" + name + "\"."; }

// Rows that break two rules fix the order of the checks: parentheses, then a stray "=", then the
// number of terms, then function names, then the remaining syntax. So "foo(x)+" reports foo and
// not the dangling plus. Whatever term stands before "(" is taken as a function name unless it is
// an operator or another opening, which is why "(a)(b)" complains about ")". Leading blanks count
// towards the 2000 characters. The floods of minus signs and parentheses are exactly 2000 long, so
// they pass the length check and fail on the number of terms.
const Rejected rejected_cases[] = {
    {"nothing", "", empty},
    {"blanks", "     ", empty},
    {"over_2000", std::string(2001, 'a'), too_long},
    {"leading_blanks_count", "  " + std::string(1999, 'a'), too_long},

    {"open_extra", "((a)", unbalanced},
    {"close_extra", "a)", unbalanced},
    {"unbalanced_before_stray_equals", "(a=b", unbalanced},

    {"stray_equals", "a=b", syntax},
    {"equals_after_greater", "a=>b", syntax},
    {"greater_equals_equals", "a>==b", syntax},
    {"stray_equals_before_count", "a=b+" + sum_of(251), syntax},

    {"ends_in_plus", "x+", syntax},
    {"ends_in_minus", "x-", syntax},
    {"ends_in_times", "x*", syntax},
    {"ends_in_divide", "x/", syntax},
    {"ends_in_caret", "x^", syntax},
    {"ends_in_double_star", "x**", syntax},
    {"ends_in_and", "x.and.", syntax},
    {"ends_in_or_symbol", "x||", syntax},
    {"ends_in_less", "x<", syntax},
    {"lone_sign", "-", syntax},
    {"sign_before_close", "(-)", syntax},
    {"sign_before_close_in_sum", "a+(-)*b", syntax},
    {"unary_operand_never_closes", "a)*-(b", syntax},

    {"unknown_function", "foo(x)", bad_function("foo")},
    {"number_before_paren", "2(x)", bad_function("2")},
    {"reversed_parens_name", ")a(", bad_function("a")},
    {"group_times_group", "(a)(b)", bad_function(")")},
    {"exponent_sign_before_paren", "2e-(3)", bad_function("2e-")},
    {"name_lower_cased", "ABS1(x)", bad_function("abs1")},
    {"first_six_characters", "log10x(a)", bad_function("log10x")},
    {"long_name_cut", "abcdefghijklmnopqrstuvwxyz(x)", bad_function("abcdefghijklmnopqrstuvwxy")},
    {"function_before_syntax", "foo(x)+", bad_function("foo")},

    {"operands_251", sum_of(251), too_many},
    {"count_before_function", "foo(x)+" + sum_of(250), too_many},
    {"unary_needs_501", "-" + sum_of(250), too_many},
    {"minus_flood", std::string(1999, '-') + "a", too_many},
    {"deep_parens", std::string(1000, '(') + std::string(1000, ')'), too_many},
};

INSTANTIATE_TEST_SUITE_P(Equation, RejectedEquation, ::testing::ValuesIn(rejected_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- limits

TEST(Equation, FiveHundredTermsFit) {
  std::string message;
  // 250 operands and 249 plus signs make 499 terms. One operand more makes 501, which the
  // operands_251 row expects to be refused.
  ASSERT_EQ(install_equation(sum_of(250), message), 0) << message;
  EXPECT_EQ(last_compiled_equation().nterm, 499);
  // 498 terms before the unary rewriting, 499 after it.
  ASSERT_EQ(install_equation("-" + sum_of(249), message), 0) << message;
  EXPECT_EQ(last_compiled_equation().nterm, 499);
}

TEST(Equation, LongTextKeepsItsLengthLimit) {
  std::string message;
  // The four trailing blanks bring the text to 2004 characters yet do not count, unlike leading
  // ones.
  ASSERT_EQ(install_equation(std::string(2000, 'a') + "    ", message), 0) << message;
  EXPECT_EQ(terms_of(last_compiled_equation()), Terms{std::string(25, 'a')});
}

// Each "-x" packs to 15 characters; 125 of them joined by "+" pack to 1999.
std::string signed_sum(int widened) {
  std::string s;
  // The first item has no joining plus. Widening an operand to "xx" adds one packed character and
  // no term, so the length can be moved in steps of one while the count stays at 499.
  for (int i = 0; i < 125; ++i) s += std::string(i == 0 ? "-" : "+-") + (i < widened ? "xx" : "x");
  return s;
}

TEST(Equation, PackedTextHoldsAtMost2000Characters) {
  std::string message;
  // A signed item packs to 8 characters for "~#str_15", 1 for "x" and 6 for "~#fin_". That is 125
  // * 15 = 1875, plus 124 joining signs.
  ASSERT_EQ(install_equation(signed_sum(0), message), 0) << message;
  EXPECT_EQ(last_compiled_equation().trmlen, 1999);
  ASSERT_EQ(install_equation(signed_sum(1), message), 0) << message;
  EXPECT_EQ(last_compiled_equation().trmlen, 2000);
  EXPECT_EQ(last_compiled_equation().nterm, 499);
  // The text itself is under 400 characters; it is the packed form, at 2001, that goes over the
  // limit.
  EXPECT_EQ(install_equation(signed_sum(2), message), 1);
  EXPECT_EQ(message, too_long);
  EXPECT_EQ(last_compiled_equation().trmlen, 2000);  // the previous compiled form stays
}

TEST(Equation, FailureKeepsPreviousCompiledForm) {
  std::string message;
  ASSERT_EQ(install_equation("a+b", message), 0);
  // The texts fail at different checks, some early and some only after the terms have been cut,
  // and none may leave a half-built result behind.
  for (const char* bad : {"a+", "foo(x)", "(a", "", "a=b", "(-)"}) {
    EXPECT_EQ(install_equation(bad, message), 1) << bad;
    EXPECT_EQ(last_compiled_equation().packed, "a+b") << bad;
    EXPECT_EQ(last_compiled_equation().nterm, 3) << bad;
  }
}

TEST(Equation, DeepNestingWithinTheTermLimit) {
  std::string message;
  // 249 levels of grouping around one operand: 499 terms.
  ASSERT_EQ(install_equation(std::string(249, '(') + "a" + std::string(249, ')'), message), 0) << message;
  EXPECT_EQ(last_compiled_equation().nterm, 499);

  // 124 nested negations -(-(...a...)): each level compiles to four terms.
  const std::string nested = repeat("-(", 124) + "a" + std::string(124, ')');
  ASSERT_EQ(install_equation(nested, message), 0) << message;
  const Terms t = terms_of(last_compiled_equation());
  // 124 levels of four terms plus the operand make 497. The 248 opening terms fill places 0 to
  // 247, so "a" is at 248, and from there ")" and the end mark alternate outwards. The size has to
  // be confirmed first, since the lines below index without a check.
  ASSERT_EQ(t.size(), 497u);
  EXPECT_EQ(t[0], str(15));
  EXPECT_EQ(t[1], "(");
  EXPECT_EQ(t[248], "a");
  EXPECT_EQ(t[249], ")");
  EXPECT_EQ(t[250], fin);
  EXPECT_EQ(t.back(), fin);

  // A long power chain under one sign needs no bound on pending powers.
  const std::string chain = "-a" + repeat("^a", 248);
  // The sign, the first operand, 248 pairs of "^" and "a", and one end mark make 499 terms.
  ASSERT_EQ(install_equation(chain, message), 0) << message;
  EXPECT_EQ(last_compiled_equation().nterm, 499);
  EXPECT_EQ(terms_of(last_compiled_equation()).back(), fin);
}

// Guards against work that grows steeply with nesting, sign runs, power chains or exponent
// look-ahead.
TEST(Equation, WorstCaseInputsStayFast) {
  const std::vector<std::string> inputs = {
      repeat("-(", 124) + "a" + std::string(124, ')'),
      "-a" + repeat("^a", 248),
      repeat("-", 499) + "a",
      repeat("max(", 166) + "a" + std::string(166, ')'),
      std::string(1999, '-') + "a",
      std::string(1000, '(') + std::string(1000, ')'),
      repeat("1e-", 666),
  };
  std::string message;
  const auto begin = std::chrono::steady_clock::now();
  for (int round = 0; round < 20; ++round) {
    // Results are ignored on purpose: some of these texts are refused, such as the 1999 minus
    // signs, and a refusal has to be quick as well.
    for (const std::string& text : inputs) install_equation(text, message);
  }
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  // The limit covers all 140 installs together, not each one.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 2000);
}

}  // namespace
}  // namespace vcost
