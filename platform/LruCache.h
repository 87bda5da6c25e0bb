#pragma once
// A least-recently-used cache with a byte budget, for GPU resources made on
// demand (the renderer's rasterised text runs).
// Does: look up and mark used, insert with a size in bytes, evict the least
// recently used entries while over the budget (never those used in the current
// frame, whose textures may still be queued for drawing), evict by age.
// Does not: know what a byte is made of (the caller says), evict on insert:
// eviction runs only when the caller asks, between frames, so a reference
// handed out during a frame stays valid until then.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <utility>

namespace platform {

template <class Key, class Value>
class LruCache {
public:
    explicit LruCache(std::size_t byteBudget) : budget_(byteBudget) {}

    // The value for `key`, marked as used in `frame`; none when absent.
    Value* find(const Key& key, int64_t frame) {
        auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        Node& node = *found->second;
        node.lastUsed = frame;
        order_.splice(order_.begin(), order_, found->second);
        return &node.value;
    }

    // Adds (or replaces) the value; `bytes` counts against the budget.
    Value& insert(Key key, Value value, std::size_t bytes, int64_t frame) {
        if (auto found = index_.find(key); found != index_.end()) erase(found);
        order_.push_front(Node{key, std::move(value), bytes, frame});
        index_.emplace(std::move(key), order_.begin());
        bytes_ += bytes;
        return order_.front().value;
    }

    // Evicts the least recently used entries until the total fits the budget,
    // sparing the entries used in `frame`.
    void trim(int64_t frame) {
        while (bytes_ > budget_ && !order_.empty() && order_.back().lastUsed < frame)
            erase(index_.find(order_.back().key));
    }

    // Evicts the entries unused for more than `frames` frames.
    void evictOlderThan(int64_t frame, int64_t frames) {
        while (!order_.empty() && frame - order_.back().lastUsed > frames)
            erase(index_.find(order_.back().key));
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return index_.size(); }
    std::size_t budget() const { return budget_; }

private:
    struct Node {
        Key key;
        Value value;
        std::size_t bytes;
        int64_t lastUsed;
    };
    using Order = std::list<Node>;  // most recently used first; nodes never move in memory

    void erase(typename std::map<Key, typename Order::iterator>::iterator at) {
        bytes_ -= at->second->bytes;
        order_.erase(at->second);
        index_.erase(at);
    }

    std::size_t budget_;
    std::size_t bytes_ = 0;
    Order order_;
    std::map<Key, typename Order::iterator> index_;
};

}  // namespace platform
