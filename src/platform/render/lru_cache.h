#pragma once
// A least-recently-used cache keyed by string, bounded by a byte budget and an entry count. Values are
// shared pointers, so a value fetched for the current draw stays alive even if a later insert evicts it.
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace zx {

template <class V>
class LruCache {
 public:
  LruCache(size_t maxBytes, size_t maxEntries) : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

  std::shared_ptr<V> find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->value;
  }

  // Adds (or replaces) an entry and evicts the least recently used ones beyond the limits; the new
  // entry itself is always kept.
  std::shared_ptr<V> insert(const std::string& key, std::shared_ptr<V> value, size_t bytes) {
    erase(key);
    order_.push_front(Node{key, value, bytes});
    index_[key] = order_.begin();
    bytes_ += bytes;
    while (order_.size() > 1 && (bytes_ > maxBytes_ || order_.size() > maxEntries_)) {
      Node& last = order_.back();
      bytes_ -= last.bytes;
      index_.erase(last.key);
      order_.pop_back();
    }
    return value;
  }

  void erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }

  size_t size() const { return order_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Node {
    std::string key;
    std::shared_ptr<V> value;
    size_t bytes;
  };
  size_t maxBytes_, maxEntries_;
  size_t bytes_ = 0;
  std::list<Node> order_;
  std::unordered_map<std::string, typename std::list<Node>::iterator> index_;
};

}  // namespace zx
