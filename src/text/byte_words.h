// Short texts looked at a word at a time, without a call and without reading
// past their end: for names, which are a few characters long.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vcost {

// Bytes [0, n) of `p` (n from 0 to 8) as one word, byte k at bits 8k and
// zeros above; from four bytes on, two four-byte loads that may overlap.
inline std::uint64_t load_word(const char* p, std::size_t n) {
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

// Whether two texts hold the same bytes, eight at a time: a name compared
// with another costs no call.
inline bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    if (load_word(a.data() + i, 8) != load_word(b.data() + i, 8)) return false;
  }
  return load_word(a.data() + i, a.size() - i) == load_word(b.data() + i, b.size() - i);
}

}  // namespace vcost
