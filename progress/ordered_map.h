#pragma once
// A map that enumerates its entries in the order they were added, like the dictionaries the
// stored profile records are written from: keys[k] and values[k] of a stored map keep the
// order in which the player earned them, and a text read back writes out the same again.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename TKey, typename TValue>
class OrderedMap {
 public:
  using Entry = std::pair<TKey, TValue>;

  // Number of entries.
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool Contains(const TKey& key) const { return index_.count(key) != 0; }

  // The value of `key`, or null when absent.
  const TValue* Find(const TKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  TValue* Find(const TKey& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }

  // Appends key -> value; false (and no change) when the key is already present.
  bool Add(const TKey& key, TValue value) {
    if (Contains(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }

  // Replaces the value of a present key in place, or appends a new entry.
  void Set(const TKey& key, TValue value) {
    if (TValue* v = Find(key)) {
      *v = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }

  void Clear() {
    entries_.clear();
    index_.clear();
  }
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  // Entries in insertion order.
  const std::vector<Entry>& Entries() const { return entries_; }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<TKey, std::size_t> index_;
};
