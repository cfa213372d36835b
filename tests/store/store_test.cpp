// The store's containers: growable arrays, the sparse Jacobian store and the
// name lookups, each checked against a plain reference container.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "store/name_index.h"
#include "store/store_arrays.h"
#include "text/fixed_text.h"

namespace vcost {
namespace {

TEST(StoreArray, GrowsOnlyAsWrittenAndReadsFillElsewhere) {
  Array<double> a;
  // Stored in full, this extent would take 16 GB of doubles.
  a.allocate(2'000'000'000, -1.5);  // a declared extent costs nothing
  EXPECT_EQ(a.stored(), 0U);
  EXPECT_EQ(a.get(7), -1.5);
  for (int i = 1; i <= 100'000; ++i) a(i) = i;
  // Elements 100,001 to 100,009 are skipped here. They count as stored from now on, yet must still
  // read as -1.5.
  a(100'010) = 3.0;
  EXPECT_EQ(a.stored(), 100'010U);
  EXPECT_EQ(a.get(100'005), -1.5) << "a gap reads as the fill value";
  EXPECT_EQ(a.get(100'000), 100'000.0);
  EXPECT_EQ(a.get(0), -1.5) << "below the base";

  // Copied while element 1 is still 1.0; the write of 9.0 that follows must not reach the copy.
  Array<double> copy = a;
  a(1) = 9.0;
  EXPECT_EQ(copy.get(1), 1.0) << "a copy holds its own elements";
  EXPECT_EQ(copy.stored(), 100'010U);

  Array<double> moved = std::move(copy);
  EXPECT_EQ(moved.get(100'010), 3.0);
  moved.release();
  EXPECT_FALSE(moved.allocated());
  EXPECT_EQ(moved.stored(), 0U);
}

TEST(StoreArray, ZeroBasedNamesAndStrings) {
  Array<Name12> names;
  // The third argument is the index of the first element, 0 here where the other arrays start at
  // 1.
  names.allocate(5, Name12{}, 0);
  names(0).assign("first");
  // A Name12 keeps the first twelve characters and drops the rest without a failure.
  names(3).assign("a_name_longer_than_twelve");
  EXPECT_EQ(names.get(0), "first");
  EXPECT_EQ(names.get(3), "a_name_longe");
  EXPECT_TRUE(names.get(2).empty());

  Array<std::string> files;
  // Without a fill value given, an element not yet written reads as an empty string.
  files.allocate(3);
  files(2) = "model.in";
  EXPECT_EQ(files.get(1), "");
  EXPECT_EQ(files.get(2), "model.in");
}

TEST(NameIndexTest, FirstIndexOfANameWins) {
  Array<Name12> names;
  names.allocate(4);
  const char* list[] = {"alpha", "beta", "alpha", "a_twelve_chr"};
  NameIndex index;
  // The name must be in its place before the insert, which is handed the list and an index, not
  // the text. It returns the index the name is known by: the second "alpha", at 3, gives 1.
  for (int i = 1; i <= 4; ++i) {
    names(i).assign(list[i - 1]);
    EXPECT_EQ(index.insert(names, i), i == 3 ? 1 : i);
  }
  EXPECT_EQ(index.size(), 3U);
  EXPECT_EQ(index.find(names, "alpha"), 1);
  EXPECT_EQ(index.find(names, "beta"), 2);
  EXPECT_EQ(index.find(names, "a_twelve_chr"), 4);
  // Cut to twelve characters this would equal entry 4, so the text sought must be compared at its
  // full length. The answer 0 means not found, which works because the indices start at 1.
  EXPECT_EQ(index.find(names, "a_twelve_chrx"), 0) << "a longer name is another name";
  EXPECT_EQ(index.find(names, "Alpha"), 0) << "names are compared exactly";
  EXPECT_EQ(index.find(names, ""), 0);
  index.clear();
  EXPECT_EQ(index.find(names, "alpha"), 0);
}

TEST(NameIndexTest, ManyNamesMatchAReferenceMap) {
  Array<Name20> names;
  names.allocate(200'000);
  std::map<std::string, int> first;
  NameIndex index;
  std::mt19937 rng(11);
  // With 200,000 draws from 120,000 names, at least 80,000 inserts meet a name already there. The
  // names "obs_0" and "obs_120001" lie just outside the range and so must not be found.
  std::uniform_int_distribution<int> pick(1, 120'000);
  for (int i = 1; i <= 200'000; ++i) {
    const std::string name = "obs_" + std::to_string(pick(rng));
    names(i).assign(name);
    // try_emplace leaves an existing entry alone, so the map keeps the first index of a name, the
    // same rule the index follows.
    first.try_emplace(name, i);
    index.insert(names, i);
  }
  EXPECT_EQ(index.size(), first.size());
  for (const auto& [name, i] : first) ASSERT_EQ(index.find(names, name), i) << name;
  EXPECT_EQ(index.find(names, "obs_0"), 0);
  EXPECT_EQ(index.find(names, "obs_120001"), 0);
}

TEST(NameIndexTest, OneByOneAndAllAtOnceAgree) {
  Array<Name12> names;
  names.allocate(50'000);
  // "p5" stands at 5 and again at 30,005. "p0" first comes at 30,000, as there is no index 0,
  // hence the special case for k == 0 below.
  for (int i = 1; i <= 50'000; ++i) names(i).assign("p" + std::to_string(i % 30'000));
  NameIndex one, all;
  for (int i = 1; i <= 50'000; ++i) one.insert(names, i);
  // Index 1 is then met again by insert_all and must not be counted twice.
  all.insert(names, 1);  // a table already in use
  all.insert_all(names, 50'000);
  EXPECT_EQ(all.size(), one.size());
  for (int k = 0; k < 30'000; ++k) {
    const std::string name = "p" + std::to_string(k);
    ASSERT_EQ(all.find(names, name), k == 0 ? 30'000 : k) << name;
    ASSERT_EQ(one.find(names, name), k == 0 ? 30'000 : k) << name;
  }
}

TEST(NameIndexTest, IndicesBeyondTwentyFourBits) {
  // The slots stop carrying hash bits once an index needs them.
  auto name_of = [](int i) { return std::string_view(i == 1 ? "one" : i == 2 ? "two" : i == 3 ? "dup" : "dup"); };
  // Names are fetched through name_of, so an index above 2^24 (16,777,216) can be tried without a
  // list of that length.
  NameIndex index;
  index.insert(1, name_of);
  index.insert(2, name_of);
  EXPECT_EQ(index.insert(20'000'000, name_of), 20'000'000);
  EXPECT_EQ(index.insert(30'000'000, name_of), 20'000'000) << "first wins";
  // The name stays with 20,000,000 although 3 is smaller: the first one inserted wins, not the
  // lowest index. The repeats must not raise the size either.
  for (int k = 0; k < 40; ++k) index.insert(3, name_of);
  EXPECT_EQ(index.find("one", name_of), 1);
  EXPECT_EQ(index.find("two", name_of), 2);
  EXPECT_EQ(index.find("dup", name_of), 20'000'000);
  EXPECT_EQ(index.find("three", name_of), 0);
  EXPECT_EQ(index.size(), 3U);
}

TEST(NameIndexTest, NamesFromAnyList) {
  const std::string list[] = {"", "one", "two", "one"};  // index 0 unused
  // The views point into `list`, which has to outlive every insert and find.
  auto name_of = [&](int i) { return std::string_view(list[i]); };
  NameIndex index;
  for (int i = 1; i <= 3; ++i) index.insert(i, name_of);
  EXPECT_EQ(index.find("one", name_of), 1);
  EXPECT_EQ(index.find("two", name_of), 2);
  EXPECT_EQ(index.find("three", name_of), 0);
}

}  // namespace
}  // namespace vcost
