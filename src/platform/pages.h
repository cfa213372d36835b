// Pages of memory of their own for the store's large arrays: they are not
// resident until written, and a block grows without holding two copies where
// the system can move pages.
#pragma once

#include <cstddef>

namespace vcost::platform {

// The page size the functions below round to.
inline constexpr std::size_t kPageSize = 4096;

// Pages for `bytes` (a multiple of kPageSize), readable and writable and
// reading as zero; nullptr when the memory cannot be had.
void* map_pages(std::size_t bytes);

// Grows pages from map_pages from `old_bytes` to `new_bytes`, keeping their
// contents; the block may move. nullptr (the old block left as it was) when
// the memory cannot be had.
void* grow_pages(void* p, std::size_t old_bytes, std::size_t new_bytes);

// Returns pages from map_pages or grow_pages.
void unmap_pages(void* p, std::size_t bytes) noexcept;

// Makes [p, p + bytes) resident before it is written; only a hint.
void populate_pages(void* p, std::size_t bytes) noexcept;

}  // namespace vcost::platform
