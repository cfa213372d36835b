// Growable arrays of the control-file store.
//
// An array is "allocated" once its owning section declares it, with an index
// range taken from the control file. Storage is only created for elements as
// they are written, so memory follows the file's content and never a count
// the file declares; an element that was never written reads as the fill
// value given at allocation.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace vcost {

// A strong 64-bit mixer (every input bit reaches every output bit).
constexpr std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// A seed that differs from run to run, so that no control file can be written
// to make the lookup tables collide on purpose.
inline std::uint64_t table_seed() {
  static const std::uint64_t seed = [] {
    int local = 0;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return mix64(ticks ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)));
  }();
  return seed;
}

namespace detail {

// A block of bytes for the store's arrays. A large block gets mapped pages of
// its own: it grows by remapping them (never a copy, never two blocks at
// once), and pages not yet written are not resident. Small blocks come from
// the C library.
class RawBlock {
 public:
  RawBlock() = default;
  RawBlock(const RawBlock&) = delete;
  RawBlock& operator=(const RawBlock&) = delete;
  RawBlock(RawBlock&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), cap_(std::exchange(o.cap_, 0)), mapped_(std::exchange(o.mapped_, false)) {}
  RawBlock& operator=(RawBlock&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
      cap_ = std::exchange(o.cap_, 0);
      mapped_ = std::exchange(o.mapped_, false);
    }
    return *this;
  }
  ~RawBlock() { reset(); }

  void* data() const { return p_; }
  std::size_t capacity() const { return cap_; }
  bool mapped() const { return mapped_; }

  // Grows to at least `bytes`, keeping the first `keep` bytes; throws
  // std::bad_alloc when the memory cannot be had.
  void grow(std::size_t bytes, std::size_t keep);
  // Makes the pages of bytes [from, to) resident before they are written, in
  // one call instead of a page fault per page (mapped blocks only; a hint).
  void prefault(std::size_t from, std::size_t to) const;
  void reset() noexcept;

 private:
  void* p_ = nullptr;
  std::size_t cap_ = 0;
  bool mapped_ = false;
};

// Contiguous storage of trivially copyable elements. Growing doubles the
// capacity (appending stays linear) without copying a large block, and the
// pages of a large block are made ready a chunk at a time ahead of the
// writes: at most one chunk beyond what is written becomes resident.
template <class T>
class TrivialBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  TrivialBuffer() = default;
  TrivialBuffer(const TrivialBuffer& o) { assign_from(o); }
  TrivialBuffer(TrivialBuffer&& o) noexcept
      : block_(std::move(o.block_)),
        size_(std::exchange(o.size_, 0)),
        ready_(std::exchange(o.ready_, 0)),
        populated_(std::exchange(o.populated_, 0)) {}
  TrivialBuffer& operator=(const TrivialBuffer& o) {
    if (this != &o) {
      size_ = 0;
      assign_from(o);
    }
    return *this;
  }
  TrivialBuffer& operator=(TrivialBuffer&& o) noexcept {
    block_ = std::move(o.block_);
    size_ = std::exchange(o.size_, 0);
    ready_ = std::exchange(o.ready_, 0);
    populated_ = std::exchange(o.populated_, 0);
    return *this;
  }
  ~TrivialBuffer() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t k) { return data()[k]; }
  const T& operator[](std::size_t k) const { return data()[k]; }
  T* data() { return static_cast<T*>(block_.data()); }
  const T* data() const { return static_cast<const T*>(block_.data()); }

  void clear() { size_ = 0; }

  // Grows to n elements, the new ones equal to `fill`; never shrinks.
  void resize(std::size_t n, const T& fill) {
    if (n <= size_) {
      size_ = n;
      return;
    }
    if (n > ready_) prepare(n);
    std::uninitialized_fill(data() + size_, data() + n, fill);
    size_ = n;
  }

  void push_back(const T& v) {
    if (size_ < ready_) {
      data()[size_++] = v;
      return;
    }
    resize(size_ + 1, v);
  }

 private:
  static constexpr std::size_t kMax = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T);
  static constexpr std::size_t kPrefaultChunk = std::size_t{1} << 16;

  void assign_from(const TrivialBuffer& o) {
    if (o.size_ == 0) return;
    if (o.size_ > ready_) prepare(o.size_);
    std::memcpy(static_cast<void*>(data()), o.data(), o.size_ * sizeof(T));
    size_ = o.size_;
  }

  // Room for n elements: capacity, and for a mapped block its pages.
  void prepare(std::size_t n) {
    std::size_t cap = block_.capacity() / sizeof(T);
    if (n > cap) {
      if (n > kMax) throw std::bad_alloc();
      cap = std::max({n, cap > kMax / 2 ? kMax : cap * 2, std::size_t{16}});
      block_.grow(cap * sizeof(T), size_ * sizeof(T));
      cap = block_.capacity() / sizeof(T);
    }
    if (!block_.mapped()) {
      ready_ = cap;
      return;
    }
    if (n > populated_) {
      const std::size_t upto = std::min(cap, n + kPrefaultChunk / sizeof(T));
      block_.prefault(std::max(populated_, size_) * sizeof(T), upto * sizeof(T));
      populated_ = upto;
    }
    ready_ = populated_;
  }

  RawBlock block_;
  std::size_t size_ = 0;
  std::size_t ready_ = 0;      // elements that can be written without preparing
  std::size_t populated_ = 0;  // elements whose pages were made ready
};

}  // namespace detail

template <class T>
class Array {
  using Storage = std::conditional_t<std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                                     detail::TrivialBuffer<T>, std::vector<T>>;

 public:
  bool allocated() const { return allocated_; }

  // Declares the index range base .. base + extent - 1; every element reads
  // as `fill` until written.
  void allocate(long long extent, T fill = T{}, long long base = 1) {
    data_.clear();
    extent_ = extent < 0 ? 0 : extent;
    fill_ = fill;
    base_ = base;
    allocated_ = true;
  }

  // Back to not allocated, storage returned.
  void release() {
    data_ = Storage();
    allocated_ = false;
    extent_ = 0;
  }

  long long base() const { return base_; }
  long long extent() const { return extent_; }
  long long last_index() const { return base_ + extent_ - 1; }
  // Number of elements that hold storage (from the base upward).
  std::size_t stored() const { return data_.size(); }

  // Element i for writing; storage grows up to i.
  T& operator()(long long i) {
    auto k = static_cast<std::size_t>(i - base_);
    if (k >= data_.size()) data_.resize(k + 1, fill_);
    return data_[k];
  }

  // Element i for reading; never grows.
  const T& get(long long i) const {
    auto k = static_cast<std::size_t>(i - base_);
    return k < data_.size() ? data_[k] : fill_;
  }

  // Sets every element to `value` (storage released).
  void fill_all(const T& value) {
    data_.clear();
    fill_ = value;
  }

  // Appends the next element after those stored.
  void push_back(const T& v) { data_.push_back(v); }

  std::span<const T> stored_elements() const { return {data_.data(), data_.size()}; }

 private:
  Storage data_;
  T fill_{};
  long long extent_ = 0;
  long long base_ = 1;
  bool allocated_ = false;
};

// The Jacobian matrix storage `x`: its dimensions, allocated at the end of
// the parameter data and released before the estimate. No later step reads
// a cell of it (the estimate never uses the matrix), so none is held: the
// prior information's factors are checked and not kept.
class JacobianStore {
 public:
  bool allocated() const { return allocated_; }
  void allocate(int dim1, int dim2) {
    dim1_ = dim1;
    dim2_ = dim2;
    allocated_ = true;
  }
  void release() { allocated_ = false; }
  int dim1() const { return dim1_; }
  int dim2() const { return dim2_; }

 private:
  int dim1_ = 0;
  int dim2_ = 0;
  bool allocated_ = false;
};

// One observation covariance matrix: a dimension and an n x n matrix.
struct SquareMatrix {
  int n = 0;
  std::vector<double> values;
};

}  // namespace vcost
