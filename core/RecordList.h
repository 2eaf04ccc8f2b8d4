#pragma once
// A list of saved records whose elements never move: adding or removing one leaves every other
// element at its address. Scene objects keep pointers to their records (a kitchen to its
// KitchenData, a manager controller to its ManagerProfile), and a plain vector would leave those
// pointers dangling the first time the list grows. Reads like a vector of T.

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

template <class T>
class RecordList {
  using Slots = std::vector<std::unique_ptr<T>>;

  template <bool Const>
  class Iterator {
    using Base = std::conditional_t<Const, typename Slots::const_iterator, typename Slots::iterator>;

   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using reference = std::conditional_t<Const, const T&, T&>;

    Iterator() = default;
    explicit Iterator(Base base) : base_(base) {}
    operator Iterator<true>() const { return Iterator<true>(base_); }

    reference operator*() const { return **base_; }
    pointer operator->() const { return base_->get(); }
    reference operator[](difference_type n) const { return *base_[n]; }
    Iterator& operator++() { ++base_; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++base_; return old; }
    Iterator& operator--() { --base_; return *this; }
    Iterator operator--(int) { Iterator old = *this; --base_; return old; }
    Iterator& operator+=(difference_type n) { base_ += n; return *this; }
    Iterator& operator-=(difference_type n) { base_ -= n; return *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.base_ - b.base_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.base_ == b.base_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.base_ <=> b.base_; }
    Base base() const { return base_; }

   private:
    Base base_{};
  };

 public:
  using value_type = T;
  using size_type = std::size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  RecordList() = default;
  RecordList(std::initializer_list<T> values) {
    for (const T& value : values) push_back(value);
  }
  // Copies are deep: a copied record list owns copies of the records.
  RecordList(const RecordList& other) {
    for (const T& value : other) push_back(value);
  }
  RecordList& operator=(const RecordList& other) {
    if (this != &other) {
      RecordList copy(other);
      slots_.swap(copy.slots_);
    }
    return *this;
  }
  RecordList(RecordList&&) noexcept = default;
  RecordList& operator=(RecordList&&) noexcept = default;

  size_type size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  T& operator[](size_type i) { return *slots_[i]; }
  const T& operator[](size_type i) const { return *slots_[i]; }
  T& front() { return *slots_.front(); }
  const T& front() const { return *slots_.front(); }
  T& back() { return *slots_.back(); }
  const T& back() const { return *slots_.back(); }

  iterator begin() { return iterator(slots_.begin()); }
  iterator end() { return iterator(slots_.end()); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }

  T& push_back(T value) { return emplace_back(std::move(value)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    slots_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return *slots_.back();
  }
  // Removes one record; the others keep their addresses.
  iterator erase(const_iterator position) { return iterator(slots_.erase(position.base())); }
  void clear() { slots_.clear(); }
  void reserve(size_type n) { slots_.reserve(n); }
  // New records take T's new values.
  void resize(size_type n) {
    while (slots_.size() > n) slots_.pop_back();
    while (slots_.size() < n) emplace_back();
  }

  friend bool operator==(const RecordList& a, const RecordList& b) {
    if (a.size() != b.size()) return false;
    for (size_type i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  Slots slots_;
};

// J is deduced so that the body needs the full JSON header only where a list is written.
template <class J, class T>
void to_json(J& json, const RecordList<T>& list) {
  json = J::array();
  for (const T& value : list) json.push_back(value);
}
