#include "reader/frame/census_hints.h"

#include <algorithm>

#include "text/fixed_text.h"

namespace vcost {

std::uint64_t census_name_hash(std::string_view entry, std::size_t width) {
  // The name, lower case, in words of eight characters (the last padded
  // with zeros), each mixed in by a multiplication.
  const std::string_view name = cut_to(entry, width);
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ name.size();
  for (std::size_t i = 0; i < name.size(); i += 8) {
    std::uint64_t word = 0;
    const std::size_t n = std::min<std::size_t>(8, name.size() - i);
    for (std::size_t k = 0; k < n; ++k) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(lower_ascii(name[i + k]))) << (8 * k);
    }
    h = (h ^ word) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

void RepeatedHashes::add(std::uint64_t h) {
  std::vector<std::vector<std::uint64_t>>& chunks = parts_[static_cast<std::size_t>(h >> (64 - kPartBits))];
  if (chunks.empty() || chunks.back().size() == kChunk) {
    chunks.emplace_back();
    chunks.back().reserve(kChunk);
  }
  chunks.back().push_back(h);
}

std::unordered_set<std::uint64_t> RepeatedHashes::repeated() const {
  std::unordered_set<std::uint64_t> out;
  // Within a part, the hashes are spread by their next bits into buckets of a
  // few hundred, each looked through with a table that stays in the cache.
  constexpr int kBucketBits = 6;
  constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
  const auto bucket_of = [](std::uint64_t h) {
    return static_cast<std::size_t>(h >> (64 - kPartBits - kBucketBits)) & (kBuckets - 1);
  };
  std::vector<std::uint64_t> spread;
  std::vector<std::uint64_t> table;
  for (const auto& chunks : parts_) {
    std::array<std::size_t, kBuckets + 1> start{};
    for (const auto& chunk : chunks) {
      for (const std::uint64_t h : chunk) ++start[bucket_of(h) + 1];
    }
    for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    spread.resize(start[kBuckets]);
    std::array<std::size_t, kBuckets> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const auto& chunk : chunks) {
      for (const std::uint64_t h : chunk) spread[next[bucket_of(h)]++] = h;
    }
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::size_t n = start[b + 1] - start[b];
      if (n < 2) continue;
      std::size_t size = 16;
      while (size < n * 2) size *= 2;
      table.assign(size, 0);
      const std::size_t mask = size - 1;
      for (std::size_t i = start[b]; i < start[b + 1]; ++i) {
        const std::uint64_t h = spread[i];
        const std::uint64_t key = h | 1;  // 0 marks a free slot
        for (std::size_t slot = static_cast<std::size_t>(h) & mask;; slot = (slot + 1) & mask) {
          if (table[slot] == 0) {
            table[slot] = key;
            break;
          }
          if (table[slot] == key) {
            out.insert(h);
            break;
          }
        }
      }
    }
  }
  return out;
}

}  // namespace vcost
