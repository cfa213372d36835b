#if !defined(_WIN32)

#include <sys/mman.h>

#include <cstring>

#include "platform/pages.h"

namespace vcost::platform {

namespace {

// Large pages where the kernel offers them for the asking: a large block
// then costs a few page faults instead of one per page. A hint only.
void* prefer_large_pages(void* q, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  if (q != MAP_FAILED) static_cast<void>(::madvise(q, bytes, MADV_HUGEPAGE));
#else
  static_cast<void>(bytes);
#endif
  return q;
}

}  // namespace

void* map_pages(std::size_t bytes) {
  void* q = prefer_large_pages(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), bytes);
  return q == MAP_FAILED ? nullptr : q;
}

void* grow_pages(void* p, std::size_t old_bytes, std::size_t new_bytes) {
#if defined(__linux__)
  void* q = prefer_large_pages(::mremap(p, old_bytes, new_bytes, MREMAP_MAYMOVE), new_bytes);
  return q == MAP_FAILED ? nullptr : q;
#else
  void* q = map_pages(new_bytes);
  if (q == nullptr) return nullptr;
  std::memcpy(q, p, old_bytes);
  unmap_pages(p, old_bytes);
  return q;
#endif
}

void unmap_pages(void* p, std::size_t bytes) noexcept { ::munmap(p, bytes); }

void populate_pages(void* p, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
  // A kernel without this advice refuses it; the pages then come on first write.
  static_cast<void>(::madvise(p, bytes, MADV_POPULATE_WRITE));
#else
  static_cast<void>(p);
  static_cast<void>(bytes);
#endif
}

}  // namespace vcost::platform

#endif
