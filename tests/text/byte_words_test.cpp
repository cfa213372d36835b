#include "text/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vcost {
namespace {

// Texts of every length up to past two words, equal or differing in one
// byte at any place (the last byte of a word included), compared as the
// standard comparison does; and a word's bytes in their places.
TEST(ByteWords, CompareAsTheStandardComparisonDoes) {
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string a(n, 'x');
    EXPECT_TRUE(same_bytes(a, a)) << n;
    EXPECT_FALSE(same_bytes(a, a + "x")) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string b = a;
      b[at] = '\xff';
      EXPECT_FALSE(same_bytes(a, b)) << n << " " << at;
      EXPECT_EQ(load_word(b.data() + at / 8 * 8, std::min<std::size_t>(8, n - at / 8 * 8)) >> (8 * (at % 8)) & 0xff,
                0xffu)
          << n << " " << at;
    }
  }
}

}  // namespace
}  // namespace vcost
