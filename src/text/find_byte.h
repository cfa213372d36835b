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

}  // namespace vcost
