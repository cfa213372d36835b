// Finding one byte in the short lines of a control file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vcost {

// The index of the first `c` among the `n` bytes at `p`, or `n` when there is
// none. Sixteen bytes at a time and inline: a line is a few dozen bytes, and
// a library search costs a call and a start of its own for each.
inline std::size_t find_byte(const char* p, std::size_t n, char c) {
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  const __m128i wanted = _mm_set1_epi8(c);
  const auto matches = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
  };
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    if (const unsigned m = matches(i); m != 0) return i + static_cast<std::size_t>(std::countr_zero(m));
  }
  if (i == n) return n;
  if (n >= kBlock) {
    // The last block ends at `n`, overlapping bytes looked at already.
    const std::size_t base = n - kBlock;
    const unsigned m = matches(base) & (0xFFFFu << (i - base));
    return m != 0 ? base + static_cast<std::size_t>(std::countr_zero(m)) : n;
  }
  for (; i < n; ++i) {
    if (p[i] == c) return i;
  }
  return n;
#else
  const void* found = n == 0 ? nullptr : std::memchr(p, c, n);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - p) : n;
#endif
}

// The index of the first line feed among the `n` bytes at `p` (`n` when there
// is none), in the same pass telling whether a "#" comes before it: a line
// without one holds no comment to look for.
inline std::size_t find_line_end(const char* p, std::size_t n, bool& hash_before) {
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i hash = _mm_set1_epi8('#');
  unsigned hashes = 0;
  // The feeds of the block at `at` from bit `from` on; the hashes before the
  // first of them (or all, when there is none) go into `hashes`.
  const auto look = [&](std::size_t at, unsigned from) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const unsigned keep = 0xFFFFu << from;
    const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, feed))) & keep;
    const unsigned block_hashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, hash))) & keep;
    // The bits below the first feed (all sixteen when there is none).
    hashes |= block_hashes & (feeds != 0 ? (feeds & (0u - feeds)) - 1 : 0xFFFFu);
    return feeds;
  };
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    if (const unsigned m = look(i, 0); m != 0) {
      hash_before = hashes != 0;
      return i + static_cast<std::size_t>(std::countr_zero(m));
    }
  }
  if (i < n && n >= kBlock) {
    // The last block ends at `n`, overlapping bytes looked at already.
    const std::size_t base = n - kBlock;
    const unsigned m = look(base, static_cast<unsigned>(i - base));
    hash_before = hashes != 0;
    return m != 0 ? base + static_cast<std::size_t>(std::countr_zero(m)) : n;
  }
  bool seen = hashes != 0;
  for (; i < n && p[i] != '\n'; ++i) seen = seen || p[i] == '#';
  hash_before = seen;
  return i;
#else
  const std::size_t end = find_byte(p, n, '\n');
  hash_before = find_byte(p, end, '#') != end;
  return end;
#endif
}

}  // namespace vcost
