#if defined(_WIN32)

#include <windows.h>

#include <cstring>

#include "platform/pages.h"

namespace vcost::platform {

void* map_pages(std::size_t bytes) {
  // Committed pages read as zero and take no memory until first touched.
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* grow_pages(void* p, std::size_t old_bytes, std::size_t new_bytes) {
  void* q = map_pages(new_bytes);
  if (q == nullptr) return nullptr;
  std::memcpy(q, p, old_bytes);
  unmap_pages(p, old_bytes);
  return q;
}

void unmap_pages(void* p, std::size_t /*bytes*/) noexcept { ::VirtualFree(p, 0, MEM_RELEASE); }

void populate_pages(void* /*p*/, std::size_t /*bytes*/) noexcept {}

}  // namespace vcost::platform

#endif
