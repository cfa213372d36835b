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

// The line end as find_byte finds it, and whether a "#" comes before it:
// hashes and feeds now and then, in buffers of every length around one and
// two blocks, each of its exact size.
TEST(FindByte, LineEndAndAHashBeforeIt) {
  std::mt19937 random(22);
  for (std::size_t n = 0; n <= 70; ++n) {
    for (int k = 0; k < 300; ++k) {
      const auto bytes = std::make_unique<char[]>(n == 0 ? 1 : n);
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = random() % 60;
        bytes[i] = r == 0 ? '\n' : (r == 1 ? '#' : "ab \t\xff"[random() % 5]);
      }
      std::size_t end = 0;
      while (end < n && bytes[end] != '\n') ++end;
      bool hash = false;
      for (std::size_t i = 0; i < end; ++i) hash = hash || bytes[i] == '#';
      bool found_hash = !hash;
      ASSERT_EQ(find_line_end(bytes.get(), n, found_hash), end) << std::string(bytes.get(), n);
      ASSERT_EQ(found_hash, hash) << std::string(bytes.get(), n);
    }
  }
}

}  // namespace
}  // namespace vcost
