#include "reader/frame/census_hints.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "text/byte_words.h"
#include "text/fixed_text.h"

namespace vcost {

namespace {

// The eight bytes of `word` with ASCII capitals made small, all at once:
// a byte's high bit marks, in `upper`, a byte from 'A' to 'Z'.
std::uint64_t lower_ascii_word(std::uint64_t word) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  const std::uint64_t seven = word & kLow7;
  const std::uint64_t from_a = seven + 0x3f3f3f3f3f3f3f3fULL;   // high bit: byte >= 'A'
  const std::uint64_t past_z = seven + 0x2525252525252525ULL;   // high bit: byte > 'Z'
  const std::uint64_t upper = from_a & ~past_z & ~word & kHigh;  // and not beyond ASCII
  return word | (upper >> 2);
}

constexpr int kPartBits = 4;
constexpr std::size_t kParts = std::size_t{1} << kPartBits;
using PartBounds = std::array<std::size_t, kParts + 1>;

std::size_t part_of(std::uint64_t h) { return static_cast<std::size_t>(h >> (64 - kPartBits)); }

// Orders `hashes` by their part, in place (each block stays in the cache
// while it is ordered); `bounds[p]` is where part p starts.
void order_by_part(std::vector<std::uint64_t>& hashes, PartBounds& bounds) {
  bounds.fill(0);
  for (const std::uint64_t h : hashes) ++bounds[part_of(h) + 1];
  for (std::size_t p = 0; p < kParts; ++p) bounds[p + 1] += bounds[p];
  std::array<std::size_t, kParts> next{};
  std::copy(bounds.begin(), bounds.end() - 1, next.begin());
  for (std::size_t p = 0; p < kParts; ++p) {
    while (next[p] < bounds[p + 1]) {
      // Each hash taken out goes to its part's next place, and the one it
      // displaces is placed in turn, until one belongs where the first stood.
      std::uint64_t h = hashes[next[p]];
      for (std::size_t q = part_of(h); q != p; q = part_of(h)) std::swap(h, hashes[next[q]++]);
      hashes[next[p]++] = h;
    }
  }
}

// The hashes of one part that come more than once, into `out`. They are
// spread by their next bits into buckets of a few hundred, each looked
// through with a table that stays in the cache.
void look_through_part(const std::vector<std::uint64_t>& part, std::vector<std::uint64_t>& spread,
                       std::vector<std::uint64_t>& table, std::unordered_set<std::uint64_t>& out) {
  constexpr int kBucketBits = 8;
  constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
  const auto bucket_of = [](std::uint64_t h) {
    return static_cast<std::size_t>(h >> (64 - kPartBits - kBucketBits)) & (kBuckets - 1);
  };
  const std::size_t count = part.size();
  if (count < 2) return;
  std::array<std::size_t, kBuckets + 1> start{};
  for (const std::uint64_t h : part) ++start[bucket_of(h) + 1];
  for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
  spread.resize(count);
  std::array<std::size_t, kBuckets> next{};
  std::copy(start.begin(), start.end() - 1, next.begin());
  for (const std::uint64_t h : part) spread[next[bucket_of(h)]++] = h;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    const std::size_t n = start[b + 1] - start[b];
    if (n < 2) continue;
    std::size_t size = 16;
    while (size < n * 2) size *= 2;
    table.assign(size, 0);
    const std::size_t mask = size - 1;
    bool zero_seen = false;  // 0 marks a free slot: the hash 0 is counted apart
    for (std::size_t i = start[b]; i < start[b + 1]; ++i) {
      const std::uint64_t h = spread[i];
      if (h == 0) {
        if (zero_seen) out.insert(h);
        zero_seen = true;
        continue;
      }
      for (std::size_t slot = static_cast<std::size_t>(h) & mask;; slot = (slot + 1) & mask) {
        if (table[slot] == 0) {
          table[slot] = h;
          break;
        }
        if (table[slot] == h) {
          out.insert(h);
          break;
        }
      }
    }
  }
}

}  // namespace

std::uint64_t census_name_hash(std::string_view entry, std::size_t width) {
  // The name, lower case, in words of eight characters (the last padded
  // with zeros), each mixed in by a multiplication.
  const std::string_view name = cut_to(entry, width);
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ name.size();
  for (std::size_t i = 0; i < name.size(); i += 8) {
    const std::size_t n = std::min<std::size_t>(8, name.size() - i);
    h = (h ^ lower_ascii_word(load_word(name.data() + i, n))) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

void RepeatedHashes::adopt(std::vector<std::uint64_t>& block) {
  if (block.empty()) return;
  blocks_.push_back(std::move(block));
  // The rounds make room for the next block (parallel_lines.h).
  block = std::vector<std::uint64_t>();
}

std::unordered_set<std::uint64_t> RepeatedHashes::take_repeated() {
  if (!loose_.empty()) blocks_.push_back(std::move(loose_));
  // Each block is ordered by part where it lies; then each part is gathered
  // from every block into one buffer, reused from part to part, and looked
  // through. Beside the blocks, only one part is held at a time.
  std::vector<PartBounds> bounds(blocks_.size());
  for (std::size_t k = 0; k < blocks_.size(); ++k) order_by_part(blocks_[k], bounds[k]);
  std::unordered_set<std::uint64_t> out;
  std::vector<std::uint64_t> part;
  std::vector<std::uint64_t> spread;
  std::vector<std::uint64_t> table;
  for (std::size_t p = 0; p < kParts; ++p) {
    part.clear();
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
      const auto first = blocks_[k].begin();
      part.insert(part.end(), first + static_cast<std::ptrdiff_t>(bounds[k][p]),
                  first + static_cast<std::ptrdiff_t>(bounds[k][p + 1]));
    }
    look_through_part(part, spread, table, out);
  }
  std::vector<std::vector<std::uint64_t>>().swap(blocks_);
  std::vector<std::uint64_t>().swap(loose_);
  return out;
}

CensusHints::~CensusHints() {
  if (aside_.joinable()) aside_.join();
}

void CensusHints::search_names_aside() {
  if (searched_ || aside_.joinable()) return;
  try {
    aside_ = std::thread([this] {
      try {
        repeated_ = !observation_names.take_repeated().empty();
      } catch (const std::bad_alloc&) {
        repeated_ = true;  // not known: the census reads again
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: the search is made when its answer is wanted.
  }
}

bool CensusHints::names_repeated() {
  if (aside_.joinable()) {
    aside_.join();
    searched_ = true;
  }
  if (!searched_) {
    repeated_ = !observation_names.take_repeated().empty();
    searched_ = true;
  }
  return repeated_;
}

}  // namespace vcost
