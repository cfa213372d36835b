// Name lookups of the control-file store.
//
// A NameIndex maps a name to the first index (1-based) of a list of names that
// the store already holds; the table keeps only 32-bit indices and reads the
// names from the list, so a lookup costs no copy of any name. Open addressing
// with linear probing, at most half full.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "reader/store_arrays.h"
#include "text/fixed_text.h"

namespace vcost {

class NameIndex {
 public:
  NameIndex() : seed_(table_seed()) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Forgets every entry and returns the storage.
  void clear() {
    std::vector<std::uint32_t>().swap(slots_);
    count_ = 0;
  }

  // The index held for `name`, 0 when there is none. `name_of(i)` gives the
  // name of index i as the list holds it.
  template <class NameOf>
  int find(std::string_view name, const NameOf& name_of) const {
    if (count_ == 0) return 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash(name) & mask;; s = (s + 1) & mask) {
      const std::uint32_t v = slots_[s];
      if (v == 0) return 0;
      if (name_of(static_cast<int>(v)) == name) return static_cast<int>(v);
    }
  }

  // Enters index i (>= 1) under its name unless that name is already held:
  // the first index of a name wins. Returns the index the name stands for.
  template <class NameOf>
  int insert(int i, const NameOf& name_of) {
    if ((count_ + 1) * 2 > slots_.size()) grow(name_of);
    const std::string_view name = name_of(i);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash(name) & mask;; s = (s + 1) & mask) {
      const std::uint32_t v = slots_[s];
      if (v == 0) {
        slots_[s] = static_cast<std::uint32_t>(i);
        ++count_;
        return i;
      }
      if (name_of(static_cast<int>(v)) == name) return static_cast<int>(v);
    }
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

 private:
  template <std::size_t N>
  struct NamesOf {
    const Array<FixedText<N>>& names;
    std::string_view operator()(int i) const { return names.get(i).view(); }
  };

  std::size_t hash(std::string_view s) const {
    std::uint64_t h = seed_ ^ s.size();
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, 8);
      h = mix64(h ^ w);
    }
    std::uint64_t w = 0;
    if (n > 0) std::memcpy(&w, p, n);
    return static_cast<std::size_t>(mix64(h ^ w));
  }

  template <class NameOf>
  void grow(const NameOf& name_of) {
    std::vector<std::uint32_t> old(slots_.empty() ? 16 : slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t v : old) {
      if (v == 0) continue;
      std::size_t s = hash(name_of(static_cast<int>(v))) & mask;
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = v;
    }
  }

  std::vector<std::uint32_t> slots_;  // 0: empty; size 0 or a power of two
  std::size_t count_ = 0;
  std::uint64_t seed_;
};

}  // namespace vcost
