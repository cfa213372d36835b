#include "reader/frame/census_hints.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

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

// Bytes [0, n) of `p` (n from 1 to 8) as one word, byte k at bits 8k; from
// four bytes on, two four-byte loads that may overlap, and no call.
std::uint64_t load_word(const char* p, std::size_t n) {
  const auto bytes = [p](std::size_t at, std::size_t count) {
    std::uint64_t w = 0;
    for (std::size_t k = 0; k < count; ++k) {
      w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[at + k])) << (8 * k);
    }
    return w;
  };
  const auto four = [&](std::size_t at) -> std::uint64_t {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint32_t w = 0;
      std::memcpy(&w, p + at, sizeof w);
      return w;
    } else {
      return bytes(at, 4);
    }
  };
  if (n >= 4) {
    // The first four and the last four bytes; where they overlap they agree.
    return four(0) | (four(n - 4) << (8 * (n - 4)));
  }
  return bytes(0, n);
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

std::unordered_set<std::uint64_t> RepeatedHashes::repeated() const {
  std::unordered_set<std::uint64_t> out;
  // Within a part, the hashes are spread by their next bits into buckets of a
  // few hundred, each looked through with a table that stays in the cache.
  constexpr int kBucketBits = 8;
  constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
  const auto bucket_of = [](std::uint64_t h) {
    return static_cast<std::size_t>(h >> (64 - kPartBits - kBucketBits)) & (kBuckets - 1);
  };
  std::vector<std::uint64_t> spread;
  std::vector<std::uint64_t> table;
  for (const auto& part : parts_) {
    const std::uint64_t* const hashes = part.data();
    const std::size_t count = part.size();
    if (count < 2) continue;
    std::array<std::size_t, kBuckets + 1> start{};
    for (std::size_t i = 0; i < count; ++i) ++start[bucket_of(hashes[i]) + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    spread.resize(count);
    std::array<std::size_t, kBuckets> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (std::size_t i = 0; i < count; ++i) spread[next[bucket_of(hashes[i])]++] = hashes[i];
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
  return out;
}

}  // namespace vcost
