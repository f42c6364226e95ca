#pragma once
// The last few values a run used, by key, for work that comes back to them
// (the rows of a sheet that share a photo): bounded by a count and by the bytes
// the values hold, the least recently used going first. Owned by whoever runs
// the work; not shared between threads.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace base {

template <class Key, class Value>
class BoundedCache {
public:
    BoundedCache(std::size_t maxEntries, std::size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

    // The value kept under `key`, which becomes the most recently used; null
    // when none is. Valid until the next keep.
    Value* find(const Key& key) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
        if (it == entries_.end()) return nullptr;
        std::rotate(entries_.begin(), it, std::next(it));
        return &entries_.front().value;
    }

    // Keeps `value` under `key` as the most recently used, `bytes` large; what
    // passes the bounds then goes. A value past maxBytes on its own is not kept.
    void keep(Key key, Value value, std::size_t bytes) {
        if (bytes > maxBytes_ || maxEntries_ == 0) return;
        entries_.push_front({std::move(key), std::move(value), bytes});
        held_ += bytes;
        while (entries_.size() > maxEntries_ || held_ > maxBytes_) {
            held_ -= entries_.back().bytes;
            entries_.pop_back();
        }
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t bytesHeld() const { return held_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes;
    };
    std::deque<Entry> entries_;  // the most recently used first
    std::size_t maxEntries_, maxBytes_, held_ = 0;
};

}  // namespace base
