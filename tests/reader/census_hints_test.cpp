// The hints a reading leaves for the census: a name's hash as the reader
// compares names, and the hashes that come more than once among many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "reader/frame/census_hints.h"

namespace vcost {
namespace {

TEST(CensusNameHash, NamesThatCompareEqualHashEqual) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t width;
  };
  // Case, the cut at the width and trailing blanks do not tell names apart;
  // every length of word tail (one to eight bytes) is among them.
  const Case same[] = {
      {"OBS1", "obs1", 20},
      {"Obs_Long_Name_0001", "obs_long_name_0001", 20},
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTuvw", 20},
      {"param_number_1", "PARAM_NUMBER_2", 12},
      {"k", "K", 12},
      {"ab", "AB", 12},
      {"abc", "aBc", 12},
      {"abcde", "ABCDE", 12},
      {"abcdefgh", "ABCDEFGH", 20},
      {"abcdefghi", "ABCDEFGHI", 20},
      {"x   ", "X", 20},
  };
  for (const Case& c : same) {
    EXPECT_EQ(census_name_hash(c.a, c.width), census_name_hash(c.b, c.width)) << c.a << " / " << c.b;
  }
}

TEST(CensusNameHash, NamesThatDifferHashApart) {
  // Bytes next to the capitals ('@', '[', '`', '{') and bytes beyond ASCII
  // are not folded; every position of a name of up to twenty counts.
  const std::vector<std::string> names = {
      "a",     "b",      "ab",      "ba",       "@",         "`",          "[",          "{",
      "a@",    "a`",     "obs1",    "obs2",     "obs10",     "obs01",      "\xc3\x89t",  "\xc3\xa9t",
      "abcd",  "abce",   "abcdefg", "abcdefgh", "abcdefghi", "abcdefghij", "abcdefghik", "bbcdefghij",
      "a b",   "a\tb",   "1",       "01",       "001",       "0001",       "00001",      "000001",
      "0000001", "00000001", "000000001", "0000000001", "00000000001", "000000000001", "a1234567890123456789"};
  std::unordered_set<std::uint64_t> seen;
  for (const std::string& n : names) EXPECT_TRUE(seen.insert(census_name_hash(n, 20)).second) << n;
}

// Every hash that is added more than once, whatever the order and however
// the hashes spread over the parts and buckets.
TEST(RepeatedHashes, FindsExactlyTheRepeatedOnes) {
  struct Case {
    const char* what;
    std::size_t distinct;
    std::size_t repeats;
    bool clustered;  // hashes that share their top bits, all in one part and bucket
  };
  const Case cases[] = {
      {"none added", 0, 0, false},
      {"one", 1, 0, false},
      {"many distinct", 200000, 0, false},
      {"many with repeats", 200000, 500, false},
      {"clustered with repeats", 5000, 50, true},
      {"the hash 0 twice", 1, 1, true},
  };
  std::mt19937_64 random(7);
  for (const Case& c : cases) {
    std::vector<std::uint64_t> added;
    for (std::size_t i = 0; i < c.distinct; ++i) {
      std::uint64_t h = random();
      if (c.clustered) h = c.distinct == 1 ? 0 : (h >> 16) | (std::uint64_t{0xabcd} << 48);
      added.push_back(h);
    }
    for (std::size_t i = 0; i < c.repeats; ++i) added.push_back(added[random() % c.distinct]);
    std::shuffle(added.begin(), added.end(), random);

    std::unordered_map<std::uint64_t, int> times;
    for (const std::uint64_t h : added) ++times[h];
    std::unordered_set<std::uint64_t> expected;
    for (const auto& [h, n] : times) {
      if (n > 1) expected.insert(h);
    }
    // One by one, and in blocks of a round's size with some one by one
    // between them, as the reading hands them over.
    RepeatedHashes one_by_one;
    for (const std::uint64_t h : added) one_by_one.add(h);
    EXPECT_EQ(one_by_one.take_repeated(), expected) << c.what;
    RepeatedHashes in_blocks;
    std::vector<std::uint64_t> block;
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (i % 1000 < 3) {
        in_blocks.add(added[i]);
        continue;
      }
      block.push_back(added[i]);
      if (block.size() == 30000) in_blocks.adopt(block);
    }
    in_blocks.adopt(block);
    EXPECT_TRUE(block.empty()) << c.what;
    EXPECT_EQ(in_blocks.take_repeated(), expected) << c.what;
    EXPECT_TRUE(in_blocks.take_repeated().empty()) << c.what << ": the hashes are given up";
  }
}

}  // namespace
}  // namespace vcost
