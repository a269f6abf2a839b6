#pragma once
// A small list with its storage inline: no heap, fixed capacity. Used for polygon outlines,
// cached axes and the indices of one contact query, which are bounded by the board's shapes.
#include <array>
#include <cstddef>
#include <initializer_list>

template <class T, std::size_t N>
class InlineList {
 public:
  InlineList() = default;
  InlineList(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }

  // Appends `value`; answers false (and drops it) when the list is full.
  bool push_back(const T& value) {
    if (size_ >= N) return false;
    items_[size_++] = value;
    return true;
  }
  void clear() { size_ = 0; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  static constexpr std::size_t capacity() { return N; }

  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};
