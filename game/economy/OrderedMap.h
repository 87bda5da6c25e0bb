#pragma once
// A map that remembers the order its entries were added in, and keeps it in its saved form
// (a list of [key, value] pairs). For the owned constellations, which the sky walks in the
// order they were unlocked. Lookups scan the list: it holds a dozen entries at most.
//
// Entries stay where they are when others are added (a deque only grows at its end), so a
// pointer from find() stays good until clear(). Adding or clearing while forEach walks the
// map would change the list under the walk, so it throws std::logic_error instead.

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/save/SaveType.h"

namespace lumenhall {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    template <class Key>
    V* find(const Key& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.first == key; });
        return it != entries_.end() ? &it->second : nullptr;
    }
    template <class Key>
    const V* find(const Key& key) const {
        return const_cast<OrderedMap*>(this)->find(key);
    }
    template <class Key>
    bool contains(const Key& key) const {
        return find(key) != nullptr;
    }
    // Adds at the end; false, with nothing changed, when the key is there already.
    bool insert(K key, V value) {
        refuseDuringWalk("added to");
        if (contains(key)) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Calls action(key, value) for every entry in order. The action may change the values
    // but not add entries (see the top of the file).
    template <class Action>
    void forEach(Action&& action) {
        WalkScope scope(walks_.count);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = entries_[i];
            action(static_cast<const K&>(entry.first), entry.second);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        refuseDuringWalk("cleared");
        entries_.clear();
    }
    // Read-only walks; a walk that changes values goes through forEach.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    // Walks in progress. A copy of the map is not being walked, so copies start at 0.
    struct WalkCount {
        int count = 0;
        WalkCount() = default;
        WalkCount(const WalkCount&) noexcept {}
        WalkCount& operator=(const WalkCount&) noexcept { return *this; }
    };
    // Counts a walk for as long as it runs, an action that throws included.
    struct WalkScope {
        explicit WalkScope(int& count) : count_(count) { ++count_; }
        ~WalkScope() { --count_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        int& count_;
    };

    void refuseDuringWalk(const char* what) const {
        if (walks_.count > 0) {
            throw std::logic_error(std::string("an ordered map is ") + what +
                                   " while it is being walked; change it after the walk");
        }
    }

    std::deque<Entry> entries_;
    WalkCount walks_;
};

template <class K, class V>
void to_json(nlohmann::json& j, const OrderedMap<K, V>& map) {
    j = nlohmann::json::array();
    for (const auto& [key, value] : map) j.push_back(nlohmann::json::array({key, value}));
}

// A repeated key keeps its first entry, as adding it would.
template <class K, class V>
void from_json(const nlohmann::json& j, OrderedMap<K, V>& map) {
    if (!j.is_array())
        throw nlohmann::json::type_error::create(302, "an ordered map is a list of pairs", &j);
    map.clear();
    for (const nlohmann::json& pair : j) {
        if (!pair.is_array() || pair.size() != 2) {
            throw nlohmann::json::type_error::create(302, "an entry is a [key, value] pair", &pair);
        }
        map.insert(pair[0].get<K>(), pair[1].get<V>());
    }
}

}  // namespace lumenhall

template <class K, class V>
struct engine::SaveType<lumenhall::OrderedMap<K, V>> {
    static std::string name() {
        return "map<" + SaveType<K>::name() + "," + SaveType<V>::name() + ">";
    }
};
