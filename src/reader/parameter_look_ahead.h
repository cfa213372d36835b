// Looking parameters up ahead. A lookup among as many parameters as a file
// holds reads a table slot and then the parameter's name, code and more, all
// far apart in memory. A line's parameters are asked for ahead in two steps:
// their slots, and, once those have had time to arrive, what the slots point
// to; the loads then overlap instead of following one another. Only hints:
// what a lookup finds does not depend on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/control_file_store.h"
#include "text/fixed_text.h"

namespace vcost {

class ParameterSlots {
 public:
  void clear() { count_ = 0; }
  bool full() const { return count_ == kMost; }

  // Asks for the slot of the parameter `name` names as the index compares
  // it: cut to `width` characters, in lower case.
  template <std::size_t Width>
  void ask_for_slot(const VornData& d, std::string_view name) {
    if (full()) return;
    name = cut_to(name, Width);
    std::array<char, Width> low{};
    for (std::size_t k = 0; k < name.size(); ++k) low[k] = lower_ascii(name[k]);
    hashes_[count_++] = d.par_index.start_lookup(std::string_view(low.data(), name.size()));
  }

  // Asks for the name and code of each parameter whose slot was asked for,
  // and for what `also(p)` points to. (The indices are kept: a loop that
  // only asks for memory may be taken for one that does nothing and dropped
  // by the compiler.)
  template <class Also>
  void ask_for_parameters(const VornData& d, const Also& also) {
    for (std::size_t k = 0; k < count_; ++k) {
      const int p = d.par_index.likely_index(hashes_[k]);
      likely_[k] = p;
      if (p < 1 || p > d.npar) continue;
      __builtin_prefetch(&d.apar.get(p));
      __builtin_prefetch(&d.itrans.get(p));
      if (const void* more = also(p)) __builtin_prefetch(more);
    }
  }
  // The name and code alone.
  void ask_for_parameters(const VornData& d) {
    ask_for_parameters(d, [](int) -> const void* { return nullptr; });
  }

 private:
  static constexpr std::size_t kMost = 8;
  std::array<std::uint64_t, kMost> hashes_{};
  std::array<int, kMost> likely_{};
  std::size_t count_ = 0;
};

}  // namespace vcost
