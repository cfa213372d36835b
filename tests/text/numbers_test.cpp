/*
 * Checks the number parsers, the readers built for columns, whole texts and tokens, and the
 * integer formatter. The parsers return true on success and put the value in their second
 * argument; the readers return 0 for success and 1 for failure. Tables fix the accepted forms and
 * the limits, then random texts are compared with std::from_chars, or one way of checking with
 * another. Values are compared exactly, so a real that is off by a single rounding step fails.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace vcost {
namespace {

// ---------------------------------------------------------------- integers

struct IntCase {
  std::string text;
  bool ok;
  // Compared only when `ok` is true; rows that must fail carry a 0 that means nothing.
  int value;
};

class IntegerSyntax : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerSyntax, ReadsOrFails) {
  const IntCase& c = GetParam();
  // A start value that no row expects, so a success that stores nothing is noticed.
  int v = -77;
  EXPECT_EQ(parse_integer(c.text, v), c.ok) << '[' << c.text << ']';
  if (c.ok) {
    EXPECT_EQ(v, c.value) << '[' << c.text << ']';
  }
}

// Blanks are skipped wherever they stand, so "1 2" is 12 and "- 5" is -5, but a tab is a fault.
// Leading zeros do not count towards the range, which is that of a 32-bit int at both ends. At
// least one digit is needed: a sign alone fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerSyntax,
    ::testing::Values(IntCase{"+12", true, 12}, IntCase{"-0", true, 0}, IntCase{"007", true, 7},
                      IntCase{"  42  ", true, 42}, IntCase{"1 2", true, 12}, IntCase{"- 5", true, -5},
                      IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, std::numeric_limits<int>::min()},
                      IntCase{"00000000000000000000000000001", true, 1},
                      IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                      IntCase{"99999999999999999999999", false, 0}, IntCase{"12.0", false, 0},
                      IntCase{"1e3", false, 0}, IntCase{"-", false, 0}, IntCase{"+ ", false, 0},
                      IntCase{"1,2", false, 0}, IntCase{"1\t2", false, 0}, IntCase{"12a", false, 0},
                      IntCase{"--1", false, 0}, IntCase{"1-", false, 0}, IntCase{"   ", false, 0}));

// ------------------------------------------------------------------- reals

struct RealCase {
  std::string text;
  bool ok;
  double value;  // compared exactly (NaN by kind)
};

class RealSyntax : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealSyntax, ReadsOrFails) {
  const RealCase& c = GetParam();
  double v = -77.0;
  // Stops the case here on a wrong outcome, as the value would then say nothing.
  ASSERT_EQ(parse_real(c.text, v), c.ok) << '[' << c.text << ']';
  if (!c.ok) return;
  // NaN is unequal even to itself, so it needs a test of its kind.
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(v)) << '[' << c.text << ']';
  } else {
    EXPECT_EQ(v, c.value) << '[' << c.text << ']';
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Unlike an integer, a real may lack digits altogether: a sign or a point alone reads as 0. Blanks
// are skipped here too, so " 1 2 . 5 " is 12.5, while a tab, a comma or a second point is a fault.
INSTANTIATE_TEST_SUITE_P(
    Mantissa, RealSyntax,
    ::testing::Values(RealCase{"1", true, 1.0}, RealCase{"1.", true, 1.0}, RealCase{".1", true, 0.1},
                      RealCase{"-2.5", true, -2.5}, RealCase{"+2.5", true, 2.5}, RealCase{".", true, 0.0},
                      RealCase{"-", true, 0.0}, RealCase{"+", true, 0.0}, RealCase{" 1 2 . 5 ", true, 12.5},
                      RealCase{"0.005", true, 0.005}, RealCase{"120.5", true, 120.5},
                      RealCase{"123456789012345678901234567890", true, 123456789012345678901234567890.0},
                      RealCase{"1.2.3", false, 0}, RealCase{"1,5", false, 0}, RealCase{"abc", false, 0},
                      RealCase{"1\t5", false, 0}, RealCase{"1x", false, 0}, RealCase{"1-+2", false, 0},
                      RealCase{"0x10", false, 0}));

// An exponent starts with e, d or q in either case, or with a bare sign: "1.5-3" is 0.0015. It may
// be left empty, so "1.5E" is 1.5. Its size is limited apart from the value: 9999 is taken and
// 10000 refused, even for "0e10000" where the result would be 0. Leading zeros in it do not count.
INSTANTIATE_TEST_SUITE_P(
    Exponent, RealSyntax,
    ::testing::Values(RealCase{"1e2", true, 100.0}, RealCase{"1d2", true, 100.0}, RealCase{"1q2", true, 100.0},
                      RealCase{"1E2", true, 100.0}, RealCase{"1D2", true, 100.0}, RealCase{"1Q2", true, 100.0},
                      RealCase{"1+2", true, 100.0}, RealCase{"1.0E+02", true, 100.0},
                      RealCase{"1.5D-3", true, 0.0015}, RealCase{"1.5e-3", true, 0.0015},
                      RealCase{"1.5-3", true, 0.0015}, RealCase{"2+2", true, 200.0},
                      RealCase{"1.5E", true, 1.5}, RealCase{"1.5E+", true, 1.5}, RealCase{"1.5-", true, 1.5},
                      RealCase{"E5", true, 0.0}, RealCase{"--1", true, 0.0} /* empty mantissa, exponent -1 */, RealCase{"-d5", true, 0.0}, RealCase{".e5", true, 0.0},
                      RealCase{"1 e 2", true, 100.0}, RealCase{"1e-9999", true, 0.0},
                      RealCase{"1e0000000009", true, 1e9}, RealCase{"1e10000", false, 0},
                      RealCase{"0e10000", false, 0}, RealCase{"1e-10000", false, 0},
                      RealCase{"1e2.", false, 0}, RealCase{"1e2e3", false, 0}, RealCase{"1e+-2", false, 0},
                      RealCase{"1x2", false, 0}, RealCase{"1f2", false, 0}));

// A value too large becomes infinity and one too small becomes 0, both as successes.
// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, ending in
// 992; a nonzero digit 22 places after the point tips it to 994.
INSTANTIATE_TEST_SUITE_P(
    Range, RealSyntax,
    ::testing::Values(RealCase{"1e400", true, kInf}, RealCase{"-1e400", true, -kInf},
                      RealCase{"1e-400", true, 0.0}, RealCase{"1.7976931348623157e308", true, 1.7976931348623157e308},
                      RealCase{"1.8e308", true, kInf}, RealCase{"4.9e-324", true, 4.9e-324},
                      RealCase{"2e-324", true, 0.0}, RealCase{"2.2250738585072014e-308", true, 2.2250738585072014e-308},
                      RealCase{"0.1", true, 0.1}, RealCase{"9007199254740993", true, 9007199254740992.0},
                      RealCase{"9007199254740993.0000000000000000000001", true, 9007199254740994.0}));

// The words are taken in any letter case and with a sign, but only whole: "infin" fails. After
// "nan" a closed pair of parentheses may follow, holding letters and digits or nothing.
INSTANTIATE_TEST_SUITE_P(
    Words, RealSyntax,
    ::testing::Values(RealCase{"inf", true, kInf}, RealCase{"INF", true, kInf}, RealCase{"-Inf", true, -kInf},
                      RealCase{"infinity", true, kInf}, RealCase{"+InFiNiTy", true, kInf},
                      RealCase{"nan", true, kNaN}, RealCase{"-NaN", true, kNaN}, RealCase{"nan(abc123)", true, kNaN},
                      RealCase{"nan()", true, kNaN}, RealCase{"- inf", true, -kInf}, RealCase{"inf  ", true, kInf},
                      RealCase{"in", false, 0}, RealCase{"n", false, 0}, RealCase{"infin", false, 0},
                      RealCase{"infinityx", false, 0}, RealCase{"nan(a-b)", false, 0}, RealCase{"nan(ab", false, 0},
                      RealCase{"nanx", false, 0}, RealCase{"1inf", false, 0}, RealCase{"xinf", false, 0}));

TEST(RealSyntax, LongMantissaRoundsCorrectly) {
  // Far more digits than a double can use.
  std::string text = "0." + std::string(900, '3');
  double v = 0;
  ASSERT_TRUE(parse_real(text, v));
  EXPECT_EQ(v, 1.0 / 3.0);
  // 1 + 2^-53 lies halfway between 1 and its successor: ties to even gives 1,
  // and a nonzero digit far beyond the ones kept must still push it up.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  ASSERT_TRUE(parse_real(half, v));
  EXPECT_EQ(v, 1.0);
  ASSERT_TRUE(parse_real(half + std::string(900, '0') + "1", v));
  EXPECT_EQ(v, std::nextafter(1.0, 2.0));
  // Here the mantissa alone is about 1e900, beyond any double, and in the next case the digits
  // stand for 1e-501, below any. Only together with the exponent do they come back into range, so
  // mantissa and exponent must not be converted separately.
  ASSERT_TRUE(parse_real(std::string(900, '9') + "e-1000", v));
  EXPECT_EQ(v, 1e-100);
  ASSERT_TRUE(parse_real("0." + std::string(500, '0') + "1e500", v));
  EXPECT_EQ(v, 0.1);
}

TEST(RealSyntax, ZeroIsNeverNegative) {
  for (const char* text : {"-0", "-0.000", "-", "-E5", "-1e-400", "0.0", "-0.0e5", "-00.00d-3", "-.0", "0.e9999"}) {
    // Starts at 1.0 so that a parse that stores nothing is noticed.
    double v = 1.0;
    ASSERT_TRUE(parse_real(text, v)) << text;
    EXPECT_EQ(v, 0.0) << text;
    // The comparison before this holds for -0.0 as well, so the sign bit has to be looked at by
    // itself.
    EXPECT_FALSE(std::signbit(v)) << text;
  }
}

TEST(RealSyntax, ShortestAndFullFormsReadBack) {
  const double values[] = {0.1, 1.0 / 3.0, 2.2250738585072014e-308, 4.9406564584124654e-324,
                           1.7976931348623157e308, 123456.789e-20, 6.02214076e23};
  for (double x : values) {
    char text[64];
    // Seventeen significant digits are enough to bring back any double exactly.
    std::snprintf(text, sizeof text, "%.17g", x);
    double v = 0;
    ASSERT_TRUE(parse_real(text, v)) << text;
    EXPECT_EQ(v, x) << text;
    std::snprintf(text, sizeof text, "%.17E", -x);
    std::string fortran = text;
    // The E form of a finite number has exactly one "E", so find cannot miss. The D makes it the
    // Fortran form of the same number.
    fortran[fortran.find('E')] = 'D';
    ASSERT_TRUE(parse_real(fortran, v)) << fortran;
    EXPECT_EQ(v, -x) << fortran;
  }
}

TEST(RealSyntax, AgreesWithTheStandardConversion) {
  // Random decimal texts of 1 to 25 digits and exponents of both signs, read
  // with a D exponent, with and without blanks, against the library reading
  // the plain form. Half of them have small exponents, as most numbers of a
  // control file do.
  std::mt19937_64 rng(12345);
  for (int k = 0; k < 40000; ++k) {
    const int ndigits = 1 + static_cast<int>(rng() % 25);
    std::string digits;
    for (int d = 0; d < ndigits; ++d) digits.push_back(static_cast<char>('0' + rng() % 10));
    // Runs from 0 to the number of digits, so the point may also lead, as in ".123", or trail, as
    // in "123.".
    const int point = static_cast<int>(rng() % static_cast<unsigned>(ndigits + 1));
    // Even rounds take exponents from -350 to 349, odd ones from -25 to 24.
    const int exp = k % 2 == 0 ? static_cast<int>(rng() % 700) - 350 : static_cast<int>(rng() % 50) - 25;
    const std::string mantissa = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                                 digits.substr(static_cast<std::size_t>(point));
    const std::string plain = mantissa + "e" + std::to_string(exp);
    // Has a blank in front and one before the exponent letter; the compact form further down has
    // none.
    const std::string ours = " " + mantissa + " d" + std::to_string(exp);
    double expected = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    // from_chars leaves `expected` unset in this case, so there is nothing to compare with.
    if (res.ec == std::errc::result_out_of_range) continue;  // ranges are covered above
    double v = 0;
    ASSERT_TRUE(parse_real(ours, v)) << ours;
    ASSERT_EQ(v, expected) << ours;
    const std::string compact = "-" + mantissa + "D" + std::to_string(exp);
    ASSERT_TRUE(parse_real(compact, v)) << compact;
    // When all digits are 0 the expected result is plain zero despite the minus sign. As 0.0
    // equals -0.0, the line after this checks the sign.
    ASSERT_EQ(v, expected == 0.0 ? 0.0 : -expected) << compact;
    ASSERT_FALSE(std::signbit(v) && v == 0.0) << compact;
  }
}

TEST(RealSyntax, PlainDecimalsAgreeWithTheStandardConversion) {
  // Random signs and 1 to 18 digits, the point anywhere or nowhere, without
  // an exponent: the form most numbers of a control file take, most of them
  // read on the short path.
  std::mt19937_64 rng(54321);
  for (int k = 0; k < 40000; ++k) {
    const int ndigits = 1 + static_cast<int>(rng() % 18);
    std::string digits;
    for (int d = 0; d < ndigits; ++d) digits.push_back(static_cast<char>('0' + rng() % 10));
    // One value more than there are places for a point: for "123", 0 gives ".123", 3 gives "123."
    // and 4 leaves the point out.
    const auto point = static_cast<std::size_t>(rng() % static_cast<unsigned>(ndigits + 2));
    const std::string text = point > digits.size() ? digits : digits.substr(0, point) + "." + digits.substr(point);
    double expected = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expected).ec, std::errc{}) << text;
    // The sign is kept apart from `text` because from_chars takes no leading plus.
    const std::string sign = k % 3 == 0 ? "-" : (k % 3 == 1 ? "+" : "");
    double v = -77.0;
    ASSERT_TRUE(parse_real(sign + text, v)) << sign + text;
    ASSERT_EQ(v, sign == "-" && expected != 0.0 ? -expected : expected) << sign + text;
    ASSERT_FALSE(std::signbit(v) && v == 0.0) << sign + text;
  }
}

TEST(RealSyntax, FormCheckedAsTheReadingDecides) {
  // Random texts of up to 20 characters, digits and points above all: a
  // number's form checked alone (where its value is not kept) passes
  // exactly where the number reads.
  const std::string alphabet = std::string("0123456789012345678901234567890123456789....+-eEdx ") + '\xba' + '\xff';
  std::mt19937_64 rng(777);
  for (int k = 0; k < 200000; ++k) {
    std::string text(1 + rng() % 20, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    double v = 0;
    const bool reads = parse_real(text, v);
    // When the short check says no, the full reading decides. What is held here is therefore that
    // the short check accepts no text that parse_real refuses.
    const bool form = detail::parse_plain_real<false>(text, v) || parse_real(text, v);
    ASSERT_EQ(form, reads) << '[' << text << ']';
  }
}

// ----------------------------------------------------------------- readers

TEST(ReadColumns, BlankFieldReadsZeroAndWidthIsLimited) {
  // Both start at 5 so that the zero read from a blank field is seen to be stored. The column
  // numbers are one-based and include both ends: 3 to 5 of "ab123cd" is "123".
  int i = 5;
  double r = 5;
  EXPECT_EQ(read_int_columns(1, 3, "   x", i), 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(read_real_columns(1, 3, "   x", r), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(read_int_columns(3, 5, "ab123cd", i), 0);
  EXPECT_EQ(i, 123);
  EXPECT_EQ(read_real_columns(3, 5, "ab1.5cd", r), 0);
  EXPECT_EQ(r, 1.5);
  EXPECT_EQ(read_int_columns(3, 5, "ab1.5cd", i), 1);
  // One column wider takes in the "c", which spoils the number.
  EXPECT_EQ(read_real_columns(3, 6, "ab1.5cd", r), 1);
  // The widest field is 99 columns. At 100 the read is refused whatever the field holds, even
  // blanks alone.
  const std::string ninetynine = std::string(98, ' ') + "1";
  EXPECT_EQ(read_int_columns(1, 99, ninetynine, i), 0);
  EXPECT_EQ(i, 1);
  const std::string hundred = std::string(99, ' ') + "1";
  EXPECT_EQ(read_int_columns(1, 100, hundred, i), 1);
  EXPECT_EQ(read_real_columns(1, 100, hundred, r), 1);
  EXPECT_EQ(read_real_columns(1, 100, std::string(100, ' '), r), 1);
  // Columns before the first, or a last column before the first one, are refused too.
  EXPECT_EQ(read_int_columns(0, 2, "12", i), 1);
  EXPECT_EQ(read_int_columns(3, 2, "12", i), 1);
  EXPECT_EQ(read_int_columns(2, 6, "12", i), 0);  // the line's padding is blank
  EXPECT_EQ(i, 2);
}

TEST(Readers, BlankAndWidthRules) {
  int i = 5;
  double r = 5;
  // The readers differ on blanks. read_int_text refuses both an empty and a blank text,
  // read_real_text refuses only the empty one and reads blanks as 0, and the token readers take
  // blanks as 0.
  EXPECT_EQ(read_int_text("   ", i), 1);
  EXPECT_EQ(read_int_text("", i), 1);
  EXPECT_EQ(read_int_text(" 17 ", i), 0);
  EXPECT_EQ(i, 17);
  // That makes 999 characters, the longest text taken; one more is refused even though the number
  // itself is fine.
  EXPECT_EQ(read_int_text(std::string(998, ' ') + "4", i), 0);
  EXPECT_EQ(read_int_text(std::string(999, ' ') + "4", i), 1);
  EXPECT_EQ(read_real_text("", r), 1);
  EXPECT_EQ(read_real_text("   ", r), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(read_real_text("2.5d1", r), 0);
  EXPECT_EQ(r, 25.0);
  EXPECT_EQ(read_real_text(std::string(998, ' ') + "4", r), 0);
  EXPECT_EQ(read_real_text(std::string(999, ' ') + "4", r), 1);
  EXPECT_EQ(read_int_token(std::string(20, ' '), i), 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(read_int_token("  -31               ", i), 0);
  EXPECT_EQ(i, -31);
  EXPECT_EQ(read_int_token(std::string(20, ' ') + "9", i), 0);  // only 20 characters are looked at
  EXPECT_EQ(i, 0);
  EXPECT_EQ(read_int_token("1.5", i), 1);
  EXPECT_EQ(read_real_token(std::string(20, ' '), r), 0);
  EXPECT_EQ(r, 0.0);
  // Only the first 20 of the 23 digits are used, so the tail is cut off without a failure.
  EXPECT_EQ(read_real_token("12345678901234567890123", r), 0);
  EXPECT_EQ(r, 12345678901234567890.0);
  EXPECT_EQ(read_real_token("1.x", r), 1);
}

// ----------------------------------------------------------------- format_int

TEST(Writint, DecimalFormOrAsterisks) {
  EXPECT_EQ(format_int(-45, 10), "-45");
  EXPECT_EQ(format_int(0, 10), "0");
  EXPECT_EQ(format_int(2147483647, 10), "2147483647");
  // The sign counts towards the width: this number needs 11 characters, so a width of 10 gives ten
  // asterisks.
  EXPECT_EQ(format_int(-2147483648LL, 10), "**********");
  EXPECT_EQ(format_int(-2147483648LL, 20), "-2147483648");
  EXPECT_EQ(format_int(12345, 4), "****");
  EXPECT_EQ(format_int(1234, 4), "1234");
  // Written as a subtraction because the positive number would not fit a long long literal. The
  // default width must hold its 20 characters.
  EXPECT_EQ(format_int(-9223372036854775807LL - 1), "-9223372036854775808");
  // The number does not fit, and asterisks filling a width of 0 make an empty string.
  EXPECT_EQ(format_int(5, 0), "");
}

}  // namespace
}  // namespace vcost
