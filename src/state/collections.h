// Shared-reference collections of the game state: lists, insertion-ordered sets and dictionaries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Records and collections are shared by reference between Player and the save record, so
// every one of them lives behind a shared_ptr. A collection pointer may be null (a save file
// may hold null for it).
template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using List = std::shared_ptr<std::vector<T>>;

// Unique elements enumerated in insertion order. The save file writes sets in enumeration
// order, and a set that never had a removal enumerates in insertion order.
template <class T>
class OrderedSet {
  public:
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;  // elements are keys: never mutable in place
    using value_type = T;

    bool insert(const T& v) {
        if (!index_.insert(v).second) return false;
        items_.push_back(v);
        return true;
    }
    bool contains(const T& v) const { return index_.count(v) != 0; }
    bool Contains(const T& v) const { return contains(v); }
    bool erase(const T& v) {
        if (index_.erase(v) == 0) return false;
        items_.erase(std::find(items_.begin(), items_.end(), v));
        return true;
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

  private:
    std::vector<T> items_;
    std::unordered_set<T> index_;
};

template <class T>
using HashSet = std::shared_ptr<OrderedSet<T>>;

// String-keyed map enumerated in insertion order; a reassigned key keeps its place. Values
// have stable addresses (node based), so references survive later insertions.
template <class V>
class OrderedDict {
  public:
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedDict() = default;
    // The index points into the list, so a copy builds its own.
    OrderedDict(const OrderedDict& other) : items_(other.items_) { Reindex(); }
    OrderedDict& operator=(const OrderedDict& other) {
        if (this != &other) {
            items_ = other.items_;
            Reindex();
        }
        return *this;
    }
    OrderedDict(OrderedDict&&) noexcept = default;
    OrderedDict& operator=(OrderedDict&&) noexcept = default;

    V& operator[](const std::string& key) {
        auto found = index_.find(key);
        if (found != index_.end()) return found->second->second;
        items_.emplace_back(key, V{});
        auto it = std::prev(items_.end());
        index_.emplace(key, it);
        return it->second;
    }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    bool ContainsKey(const std::string& key) const { return contains(key); }
    V* find(const std::string& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    const V* find(const std::string& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    V& at(const std::string& key) {
        V* v = find(key);
        if (v == nullptr) throw std::out_of_range("key not in dictionary: " + key);
        return *v;
    }
    const V& at(const std::string& key) const {
        const V* v = find(key);
        if (v == nullptr) throw std::out_of_range("key not in dictionary: " + key);
        return *v;
    }
    void insert_or_assign(const std::string& key, V v) { (*this)[key] = std::move(v); }
    bool erase(const std::string& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        items_.erase(found->second);
        index_.erase(found);
        return true;
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

  private:
    void Reindex() {
        index_.clear();
        index_.reserve(items_.size());
        for (auto it = items_.begin(); it != items_.end(); ++it) index_.emplace(it->first, it);
    }

    std::list<value_type> items_;
    std::unordered_map<std::string, iterator> index_;
};

template <class V>
using Dictionary = std::shared_ptr<OrderedDict<V>>;

template <class T>
List<T> NewList() {
    return std::make_shared<std::vector<T>>();
}

template <class T>
HashSet<T> NewSet() {
    return std::make_shared<OrderedSet<T>>();
}

template <class V>
Dictionary<V> NewDict() {
    return std::make_shared<OrderedDict<V>>();
}
