#pragma once
// A map that remembers the order its entries were added in, and keeps it in its saved form
// (a list of [key, value] pairs). For the owned constellations, which the sky walks in the
// order they were unlocked. Lookups scan the list: it holds a dozen entries at most.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
        if (contains(key)) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries_;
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
