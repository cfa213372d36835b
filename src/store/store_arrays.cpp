/*
 * Grows, prefaults and frees the raw memory behind the store's arrays, from the C library while
 * small and from mapped pages once large. mapped_ records which source p_ came from, so each call
 * picks the matching routine.
 */
#include "store/store_arrays.h"

#include "platform/pages.h"

namespace vcost::detail {

namespace {

constexpr std::size_t kPage = platform::kPageSize;
// Blocks from this size on get pages of their own. Under AddressSanitizer
// every block comes from the C library, whose blocks it guards.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kMapFrom = SIZE_MAX;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kMapFrom = SIZE_MAX;
#else
constexpr std::size_t kMapFrom = std::size_t{1} << 20;
#endif
#else
constexpr std::size_t kMapFrom = std::size_t{1} << 20;
#endif

}  // namespace

void RawBlock::grow(std::size_t bytes, std::size_t keep) {
  if (bytes <= cap_) return;
  // A mapped block's cap_ is at least kMapFrom, so a larger request lands here again and realloc
  // never gets a mapped pointer.
  if (bytes >= kMapFrom) {
    if (bytes > SIZE_MAX - kPage) throw std::bad_alloc();
    // Whole pages: if kPage is 4096, 1048577 bytes become 1052672.
    const std::size_t len = (bytes + kPage - 1) & ~(kPage - 1);
    void* q = mapped_ ? platform::grow_pages(p_, cap_, len) : platform::map_pages(len);
    if (q == nullptr) throw std::bad_alloc();
    if (!mapped_) {
      if (keep > 0) std::memcpy(q, p_, std::min(keep, cap_));
      std::free(p_);
      mapped_ = true;
    }
    p_ = q;
    cap_ = len;
    return;
  }
  static_cast<void>(keep);
  // If realloc fails, the old block survives and p_ and cap_ still describe it.
  void* q = std::realloc(p_, bytes);
  if (q == nullptr) throw std::bad_alloc();
  p_ = q;
  cap_ = bytes;
}

void RawBlock::prefault(std::size_t from, std::size_t to) const {
  if (!mapped_) return;
  to = std::min(to, cap_);
  from &= ~(kPage - 1);
  if (from >= to) return;
  platform::populate_pages(static_cast<char*>(p_) + from, to - from);
}

void RawBlock::reset() noexcept {
  if (mapped_) {
    platform::unmap_pages(p_, cap_);
  } else {
    std::free(p_);
  }
  // Empty state again: a second reset frees nothing, and grow can start afresh.
  p_ = nullptr;
  cap_ = 0;
  mapped_ = false;
}

}  // namespace vcost::detail
