#include "text/fields.h"

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/fixed_text.h"

namespace vcost {

namespace {

// Blank, tab and comma: a table, so that a character costs one look-up.
constexpr std::array<bool, 256> kSeparatorTable = [] {
  std::array<bool, 256> t{};
  t[static_cast<unsigned char>(' ')] = t[static_cast<unsigned char>('\t')] = t[static_cast<unsigned char>(',')] = true;
  return t;
}();
constexpr bool is_separator(char c) { return kSeparatorTable[static_cast<unsigned char>(c)]; }

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

// Bit k set where s[k] (k < 16) is a blank or a tab.
inline unsigned blank_bits(const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i blank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  const __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, tab)));
}

// Bit k set where s[k] (k < 16) is a blank, a tab or a comma.
inline unsigned separator_bits(const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i blank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  const __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
  const __m128i comma = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(blank, tab), comma)));
}
#endif

// The first index from `i` on, below `n`, whose character is a blank or a
// tab (when `blank`) or is neither (otherwise); `n` when there is none.
template <bool blank>
std::size_t find_blank_or_not(const char* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  if (n >= kBlock) {
    // The last block ends at `n`, overlapping what was looked at already.
    while (i < n) {
      const std::size_t base = n - i >= kBlock ? i : n - kBlock;
      const unsigned bits = blank_bits(s + base);
      const unsigned wanted = (blank ? bits : ~bits) & (0xFFFFu << (i - base)) & 0xFFFFu;
      if (wanted != 0) return base + static_cast<std::size_t>(std::countr_zero(wanted));
      i = base + kBlock;
    }
    return n;
  }
#endif
  while (i < n && ((s[i] == ' ' || s[i] == '\t') != blank)) ++i;
  return i < n ? i : n;
}

// Positions are ints; a view longer than an int can count is looked at only
// up to that length (no line of a control file comes near it).
constexpr std::string_view addressable(std::string_view line) {
  constexpr auto kMax = static_cast<std::size_t>(INT_MAX);
  return line.size() > kMax ? line.substr(0, kMax) : line;
}

// Finds the field that starts at or after index `i` (0-based) within the
// first `len` characters. Returns false when there is none; otherwise sets
// the 0-based [first, end) range of the field.
constexpr bool next_field(std::string_view line, std::size_t len, std::size_t i, std::size_t& first,
                          std::size_t& end) {
  while (i < len && is_separator(line[i])) ++i;
  if (i >= len) return false;
  first = i;
  while (i < len && !is_separator(line[i])) ++i;
  end = i;
  return true;
}

}  // namespace

int split_line_fields(int nwanted, std::string_view line, std::span<FieldPos> pos) {
  line = addressable(line);
  const std::size_t len = trimmed_length(line);
  if (len == 0) return 1;
  std::size_t i = 0;
  for (int j = 0; j < nwanted; ++j) {
    std::size_t first = 0;
    std::size_t end = 0;
    if (!next_field(line, len, i, first, end)) return 1;
    if (static_cast<std::size_t>(j) < pos.size()) {
      pos[static_cast<std::size_t>(j)] = {static_cast<int>(first + 1), static_cast<int>(end)};
    }
    i = end;
  }
  return 0;
}

int count_fields(std::string_view line) {
  line = addressable(line);
  const std::size_t len = trimmed_length(line);
  int count = 0;
  std::size_t i = 0;
  std::size_t first = 0;
  std::size_t end = 0;
  while (next_field(line, len, i, first, end)) {
    ++count;
    i = end;
  }
  return count;
}

int next_word(std::string_view line, int len, int& left, int& right) {
  line = addressable(line);
  // The trimmed length never reaches past the characters we hold.
  const int n = len < 0 ? 0 : (static_cast<std::size_t>(len) > line.size() ? static_cast<int>(line.size()) : len);
  const int prev = right < 0 ? 0 : right;
  left = 0;
  if (prev >= n) return 0;
  const auto end = static_cast<std::size_t>(n);
  // 0-based: the word's first character, then the position after its last.
  const std::size_t first = find_blank_or_not<false>(line.data(), static_cast<std::size_t>(prev), end);
  if (first >= end) return 0;
  left = static_cast<int>(first) + 1;
  right = static_cast<int>(find_blank_or_not<true>(line.data(), first, end));
  return 0;
}

void LineFields::split(std::string_view line) {
  line_ = addressable(line);
  const char* const s = line_.data();
  const std::size_t n = line_.size();
  int count = 0;
  const auto add = [&](std::size_t first, std::size_t end) {
    if (count < kCapacity) pos_[static_cast<std::size_t>(count)] = {static_cast<int>(first + 1), static_cast<int>(end)};
    ++count;
  };
  // Trailing blanks are separators: the whole line splits as its trimmed
  // length does.
#if defined(__SSE2__)
  if (n >= kBlock && n <= 4 * kBlock) {
    // A line of up to 64 characters as one mask of its field characters
    // (the last block ends at the line's end, overlapping the one before it,
    // whose bits it repeats). A field starts where a field character follows
    // a separator or the line's start, and ends where one comes before a
    // separator or the line's end: the two masks give the fields in order,
    // one turn each.
    std::uint64_t separators = 0;
    for (std::size_t at = 0; at + kBlock < n; at += kBlock) {
      separators |= static_cast<std::uint64_t>(separator_bits(s + at)) << at;
    }
    separators |= static_cast<std::uint64_t>(separator_bits(s + n - kBlock)) << (n - kBlock);
    const std::uint64_t within = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    const std::uint64_t fields = ~separators & within;
    std::uint64_t starts = fields & ~(fields << 1);
    std::uint64_t ends = fields & ~(fields >> 1);
    while (starts != 0) {
      add(static_cast<std::size_t>(std::countr_zero(starts)), static_cast<std::size_t>(std::countr_zero(ends)) + 1);
      starts &= starts - 1;
      ends &= ends - 1;
    }
    count_ = count;
    return;
  }
  if (n >= kBlock) {
    // Sixteen characters at a time: the edges between separators and field
    // characters come as the bits of one mask, found one after another
    // without a branch per character. A field starts at every other edge.
    bool in_field = false;
    std::size_t first = 0;
    for (std::size_t i = 0; i < n;) {
      // The last block ends at the line's end and overlaps the one before
      // it: its edges before `i` were taken already, and the edge at `i`
      // reads the character before it from the block itself.
      const std::size_t base = n - i >= kBlock ? i : n - kBlock;
      const unsigned fields = ~separator_bits(s + base) & 0xFFFFu;
      unsigned edges = (fields ^ ((fields << 1) | (base == i && in_field ? 1u : 0u))) & (0xFFFFu << (i - base)) & 0xFFFFu;
      while (edges != 0) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(edges));
        edges &= edges - 1;
        if (in_field) {
          add(first, at);
        } else {
          first = at;
        }
        in_field = !in_field;
      }
      i = base + kBlock;
    }
    if (in_field) add(first, n);
    count_ = count;
    return;
  }
#endif
  for (std::size_t i = 0;;) {
    while (i < n && is_separator(s[i])) ++i;
    if (i >= n) break;
    const std::size_t first = i;
    while (i < n && !is_separator(s[i])) ++i;
    add(first, i);
  }
  count_ = count;
}

}  // namespace vcost
