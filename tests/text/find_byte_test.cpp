#include "text/find_byte.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace vcost {
namespace {

// Buffers of every length around one and two blocks of sixteen, each in a
// block of its own exact size (so that a look past its end is caught under
// the sanitizers), with the byte sought nowhere, once or several times: the
// first one found is the first one there.
TEST(FindByte, FindsTheFirstOrNone) {
  std::mt19937 random(21);
  for (std::size_t n = 0; n <= 70; ++n) {
    for (int k = 0; k < 200; ++k) {
      const auto bytes = std::make_unique<char[]>(n == 0 ? 1 : n);
      const char sought = k % 2 == 0 ? '\n' : '#';
      // Now and then the byte sought, so that long runs go without it.
      const char other = sought == '\n' ? '#' : '\n';
      for (std::size_t i = 0; i < n; ++i) {
        const char filler[] = {'a', ' ', '\t', other, '\xff'};
        bytes[i] = random() % 40 == 0 ? sought : filler[random() % sizeof filler];
      }
      std::size_t expected = n;
      for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == sought) {
          expected = i;
          break;
        }
      }
      ASSERT_EQ(find_byte(bytes.get(), n, sought), expected) << std::string(bytes.get(), n);
    }
  }
  EXPECT_EQ(find_byte("", 0, '\n'), 0U);
}

}  // namespace
}  // namespace vcost
