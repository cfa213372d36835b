// Name lookups of the control-file store.
//
// A NameIndex maps a name to the first index (1-based) of a list of names that
// the store already holds; the table keeps only 32-bit slots and reads the
// names from the list, so a lookup costs no copy of any name. Open addressing
// with linear probing, at most half full. While every index fits in 24 bits, a
// slot also holds 8 bits of the name's hash, so that a probe reads the list
// only for a name that very likely matches.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "store/store_arrays.h"
#include "text/byte_words.h"
#include "text/fixed_text.h"

namespace vcost {

class NameIndex {
 public:
  NameIndex() : seed_(table_seed()) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Forgets every entry and returns the storage.
  void clear() {
    slots_ = detail::TrivialBuffer<std::uint32_t>();
    count_ = 0;
    tagged_ = true;
  }

  // The index held for `name`, 0 when there is none. `name_of(i)` gives the
  // name of index i as the list holds it.
  template <class NameOf>
  int find(std::string_view name, const NameOf& name_of) const {
    if (count_ == 0) return 0;
    const std::uint64_t h = hash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
      const std::uint32_t v = slots_[s];
      if (v == 0) return 0;
      if (tag_matches(v, h) && same_bytes(name_of(index_of(v)), name)) return index_of(v);
    }
  }

  // Looking ahead: a lookup whose table slot and list element are already on
  // their way from memory costs little. start_lookup(name) asks for the
  // name's first slot and gives its hash; likely_index(hash), once that slot
  // has had time to arrive, the index of the first slot of its probe whose
  // tag matches (0 when none is near), so that the caller can ask for that element too.
  // Neither changes what find answers.
  std::uint64_t start_lookup(std::string_view name) const {
    const std::uint64_t h = hash(name);
    if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
    return h;
  }
  int likely_index(std::uint64_t h) const {
    if (slots_.empty()) return 0;
    const std::size_t mask = slots_.size() - 1;
    // The slots a probe passes lie side by side: mostly in the line asked for.
    for (std::size_t s = h & mask, k = 0; k < kLookAheadProbes; s = (s + 1) & mask, ++k) {
      const std::uint32_t v = slots_[s];
      if (v == 0) return 0;
      if (tag_matches(v, h)) return index_of(v);
    }
    return 0;
  }

  // Enters index i (>= 1) under its name unless that name is already held:
  // the first index of a name wins. Returns the index the name stands for.
  template <class NameOf>
  int insert(int i, const NameOf& name_of) {
    if (tagged_ && static_cast<std::uint32_t>(i) > kIndexMask) {
      tagged_ = false;
      rehash(slots_.size(), name_of, true);
    }
    if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2, name_of, tagged_);
    return place(i, hash(name_of(i)), name_of);
  }

  // Enters indices 1 .. n in order, as insert would; for a long list this is
  // much faster, as the slots are looked up ahead of use. Returns whether a
  // name came again (its first index kept).
  template <class NameOf>
  bool insert_all(int n, const NameOf& name_of) {
    if (n <= 0) return false;
    // The table takes its final size and slot form at once: growing it step
    // by step would read every name entered so far again at each step, in
    // no order.
    if (tagged_ && static_cast<std::uint32_t>(n) > kIndexMask) {
      tagged_ = false;
      rehash(slots_.size(), name_of, true);
    }
    std::size_t want = slots_.empty() ? 16 : slots_.size();
    while ((count_ + static_cast<std::size_t>(n)) * 2 > want) want *= 2;
    if (want != slots_.size()) rehash(want, name_of, tagged_);
    // The slot of the name kAhead places on is asked for while a name is
    // entered: the slots lie anywhere in the table.
    constexpr int kAhead = 32;
    std::array<std::uint64_t, kAhead> hashes{};
    const std::size_t mask = slots_.size() - 1;
    const auto ask = [&](int i) {
      const std::uint64_t h = hash(name_of(i));
      hashes[static_cast<std::size_t>(i % kAhead)] = h;
      __builtin_prefetch(&slots_[h & mask]);
    };
    for (int i = 1; i <= n && i <= kAhead; ++i) ask(i);
    bool repeated = false;
    for (int i = 1; i <= n; ++i) {
      const std::uint64_t h = hashes[static_cast<std::size_t>(i % kAhead)];
      if (i <= n - kAhead) ask(i + kAhead);
      repeated |= place(i, h, name_of) != i;
    }
    return repeated;
  }

  // The same over a list of fixed-width names of the store.
  template <std::size_t N>
  int find(const Array<FixedText<N>>& names, std::string_view name) const {
    return find(name, NamesOf<N>{names});
  }
  template <std::size_t N>
  int insert(const Array<FixedText<N>>& names, int i) {
    return insert(i, NamesOf<N>{names});
  }
  template <std::size_t N>
  bool insert_all(const Array<FixedText<N>>& names, int n) {
    return insert_all(n, NamesOf<N>{names});
  }

 private:
  static constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << 24) - 1;
  static constexpr std::size_t kLookAheadProbes = 8;

  template <std::size_t N>
  struct NamesOf {
    const Array<FixedText<N>>& names;
    std::string_view operator()(int i) const { return names.get(i).view(); }
  };

  // The slot's tag is the hash's top 8 bits; the slot position uses its low bits.
  std::uint32_t slot_value(int i, std::uint64_t h) const {
    const auto index = static_cast<std::uint32_t>(i);
    return tagged_ ? (index | (static_cast<std::uint32_t>(h >> 56) << 24)) : index;
  }
  int index_of(std::uint32_t v) const { return static_cast<int>(tagged_ ? (v & kIndexMask) : v); }
  bool tag_matches(std::uint32_t v, std::uint64_t h) const {
    return !tagged_ || (v >> 24) == static_cast<std::uint32_t>(h >> 56);
  }

  // Room must be there. Returns the index the name stands for.
  template <class NameOf>
  int place(int i, std::uint64_t h, const NameOf& name_of) {
    const std::string_view name = name_of(i);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
      const std::uint32_t v = slots_[s];
      if (v == 0) {
        slots_[s] = slot_value(i, h);
        ++count_;
        return i;
      }
      if (tag_matches(v, h) && same_bytes(name_of(index_of(v)), name)) return index_of(v);
    }
  }

  std::uint64_t hash(std::string_view s) const {
    std::uint64_t h = seed_ ^ s.size();
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) h = mix64(h ^ load_word(p, 8));
    return mix64(h ^ load_word(p, n));
  }

  // Moves every entry into a table of `size` slots (a power of two), written
  // in the current tag mode; `old_tagged` tells how the entries were written.
  template <class NameOf>
  void rehash(std::size_t size, const NameOf& name_of, bool old_tagged) {
    if (size == 0) return;
    detail::TrivialBuffer<std::uint32_t> old;
    old.resize(size, 0);
    std::swap(old, slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < old.size(); ++k) {
      const std::uint32_t v = old[k];
      if (v == 0) continue;
      const int i = static_cast<int>(old_tagged ? (v & kIndexMask) : v);
      const std::uint64_t h = hash(name_of(i));
      std::size_t s = h & mask;
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = slot_value(i, h);
    }
  }

  // 0: empty; size 0 or a power of two. A large table's pages are made
  // ready in a few calls instead of a fault per page.
  detail::TrivialBuffer<std::uint32_t> slots_;
  std::size_t count_ = 0;
  std::uint64_t seed_;
  bool tagged_ = true;
};

}  // namespace vcost
