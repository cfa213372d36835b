// Growable arrays of the control-file store.
//
// An array is "allocated" once its owning section declares it, with an index
// range taken from the control file. Storage is only created for elements as
// they are written, so memory follows the file's content and never a count
// the file declares; an element that was never written reads as the fill
// value given at allocation.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vcost {

template <class T>
class Array {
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
    std::vector<T>().swap(data_);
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

  const std::vector<T>& stored_elements() const { return data_; }

 private:
  std::vector<T> data_;
  T fill_{};
  long long extent_ = 0;
  long long base_ = 1;
  bool allocated_ = false;
};

// The Jacobian matrix storage `x`. The reader writes only the rows of prior
// information, so only the cells written are held (row, column -> value); a
// cell never written is zero.
class JacobianStore {
 public:
  bool allocated() const { return allocated_; }
  void allocate(int dim1, int dim2) {
    cells_.clear();
    dim1_ = dim1;
    dim2_ = dim2;
    allocated_ = true;
  }
  void release() {
    std::unordered_map<std::uint64_t, double>().swap(cells_);
    allocated_ = false;
  }
  int dim1() const { return dim1_; }
  int dim2() const { return dim2_; }
  void set(int row, int col, double v) { cells_[key(row, col)] = v; }
  double get(int row, int col) const {
    auto it = cells_.find(key(row, col));
    return it == cells_.end() ? 0.0 : it->second;
  }
  void erase(int row, int col) { cells_.erase(key(row, col)); }
  std::size_t nonzero_cells() const { return cells_.size(); }

 private:
  static std::uint64_t key(int row, int col) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
  }
  std::unordered_map<std::uint64_t, double> cells_;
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
